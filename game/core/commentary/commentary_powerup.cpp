#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_powerup)

QTX_SCRIPT(commentary_powerup) {
  commentary_play(1);
  return V();
}
