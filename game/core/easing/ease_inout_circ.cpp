#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_circ)

QTX_SCRIPT(ease_inout_circ) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  V u = t * 2;
  if (u < 1) return ((c * 0.5) * (1 - sqrt(1 - (u * u)))) + s;
  V v = u - 2;
  // Just below the split the radicand dips under the tolerance of sqrt;
  // there the curve takes its midpoint value.
  V radicand = 1 - (v * v);
  if (radicand < 0) radicand = 0;
  return ((c * 0.5) * (sqrt(radicand) + 1)) + s;
}
