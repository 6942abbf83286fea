#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_draw)

QTX_SCRIPT(commentary_draw) {
  commentary_play(6);
  return V();
}
