#include "game/core/Random.h"

QTX_SCRIPT_FILE(drandom)

QTX_SCRIPT(drandom) {
  if (is_online_play()) {
    V u = drandom_step();
    return u * arg(0);
  }
  return random(arg(0) - math_get_epsilon());
}
