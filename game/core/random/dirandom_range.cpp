#include "game/core/Random.h"

QTX_SCRIPT_FILE(dirandom_range)

QTX_SCRIPT(dirandom_range) {
  V a = arg(0), b = arg(1);
  if (is_online_play()) {
    V u = drandom_step();
    V w = (b - a) + 1;
    return a + floor(u * w);
  }
  return irandom_range(a, b);
}
