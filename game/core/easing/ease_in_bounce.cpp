#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_bounce)

QTX_SCRIPT(ease_in_bounce) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  return (c - ease_out_bounce(0, c, 1 - t)) + a;
}
