#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_elastic)

QTX_SCRIPT(ease_in_elastic) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  if (t == 0) return a;
  if (c == 0) return a;
  if (t == 1.0) return b;
  V p = 0.3;
  V amp = c;
  V s = elastic_shift(amp, c, p);
  V u = t - 1;
  return (-((amp * power(2.0, 10.0 * u)) * sin(((u - s) * 6.283185307179586) / p))) + a;
}
