#include "game/core/Commentary.h"

QTX_SCRIPT_FILE(commentary_traffic)

QTX_SCRIPT(commentary_traffic) {
  commentary_play(4);
  return V();
}
