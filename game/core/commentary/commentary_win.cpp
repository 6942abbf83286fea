#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_win)

QTX_SCRIPT(commentary_win) {
  commentary_play(5);
  return V();
}
