#include "game/core/Random.h"

QTX_SCRIPT_FILE(drandom_override_seed_reset)
QTX_GLOBAL(seed);
QTX_GLOBAL(_seed);

QTX_SCRIPT(drandom_override_seed_reset) {
  if (is_online_play()) seed = _seed;
  return V();
}
