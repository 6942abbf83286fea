#include "game/core/Random.h"

QTX_GLOBAL(seed);

V drandom_step() {
  seed = (seed * 48271.0) % 2147483647.0;
  return seed / 2147483647.0;
}
