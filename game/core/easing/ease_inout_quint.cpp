#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_quint)

QTX_SCRIPT(ease_inout_quint) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  V u = t * 2;
  if (u < 1) return ((c * 0.5) * power(u, 5)) + s;
  return ((c * 0.5) * (power(u - 2, 5) + 2)) + s;
}
