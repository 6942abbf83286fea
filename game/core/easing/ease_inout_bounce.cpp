#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_bounce)

QTX_SCRIPT(ease_inout_bounce) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  if (t < 0.5) return (ease_in_bounce(0, c, t * 2) * 0.5) + a;
  return ease_out_bounce((a + b) * 0.5, b, (t - 0.5) * 2);
}
