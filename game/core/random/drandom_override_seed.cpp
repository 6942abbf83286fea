#include "game/core/Random.h"

QTX_SCRIPT_FILE(drandom_override_seed)
QTX_GLOBAL(seed);
QTX_GLOBAL(_seed);

QTX_SCRIPT(drandom_override_seed) {
  if (is_online_play()) {
    _seed = abs(seed);
    seed = arg(0);
  }
  return V();
}
