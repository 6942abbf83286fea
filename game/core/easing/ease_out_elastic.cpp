#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_elastic)

QTX_SCRIPT(ease_out_elastic) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  if (t == 0) return a;
  if (c == 0) return a;
  if (t == 1.0) return a + c;
  V p = 1.0 * 0.3;
  V amp = c;
  V s = elastic_shift(amp, c, p);
  return (((amp * power(2.0, -10.0 * t)) * sin(((t - s) * 6.283185307179586) / p)) + c) + a;
}
