#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_death)

QTX_SCRIPT(commentary_death) {
  commentary_play(0);
  return V();
}
