#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_powerdown)

QTX_SCRIPT(commentary_powerdown) {
  commentary_play(3);
  return V();
}
