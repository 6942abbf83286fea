#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_expo)

QTX_SCRIPT(ease_inout_expo) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  V u = t * 2;
  if (u < 1) return ((c * 0.5) * power(2, 10.0 * (u - 1))) + s;
  V v = u - 1;
  return ((c * 0.5) * ((-power(2, -10.0 * v)) + 2)) + s;
}
