#include "game/core/Random.h"

QTX_SCRIPT_FILE(drandom_range)

QTX_SCRIPT(drandom_range) {
  V a = arg(0), b = arg(1);
  if (is_online_play()) {
    V u = drandom_step();
    V w = (b - a) + math_get_epsilon();
    return a + u * w;
  }
  return random_range(a, b);
}
