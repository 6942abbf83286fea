#include "game/core/Random.h"

QTX_SCRIPT_FILE(dirandom)

QTX_SCRIPT(dirandom) {
  V n = arg(0);
  if (is_online_play()) {
    V u = drandom_step();
    return floor(u * (n + 1));
  }
  return irandom(n);
}
