#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_back)

QTX_SCRIPT(ease_inout_back) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  V s = 1.70158;
  V u = t * 2.0;
  V s2 = s * 1.525;
  if (u < 1) return ((c * 0.5) * ((u * u) * (((s2 + 1) * u) - s2))) + a;
  V w = u - 2.0;
  return ((c * 0.5) * (((w * w) * (((s2 + 1) * w) + s2)) + 2)) + a;
}
