#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_hurry)

QTX_SCRIPT(commentary_hurry) {
  commentary_play(7);
  return V();
}
