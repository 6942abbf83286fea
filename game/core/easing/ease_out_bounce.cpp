#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_bounce)

QTX_SCRIPT(ease_out_bounce) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  if (t < 0.36363636363636365) return (c * ((7.5625 * t) * t)) + a;
  if (t < 0.7272727272727273) {
    V u = t - 0.5454545454545454;
    return (c * (((7.5625 * u) * u) + 0.75)) + a;
  }
  if (t < 0.9090909090909091) {
    V u = t - 0.8181818181818182;
    return (c * (((7.5625 * u) * u) + 0.9375)) + a;
  }
  V u = t - 0.9545454545454546;
  return (c * (((7.5625 * u) * u) + 0.984375)) + a;
}
