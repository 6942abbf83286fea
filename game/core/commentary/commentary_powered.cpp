#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_powered)

QTX_SCRIPT(commentary_powered) {
  commentary_play(2);
  return V();
}
