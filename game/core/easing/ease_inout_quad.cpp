#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_quad)

QTX_SCRIPT(ease_inout_quad) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  V u = t * 2;
  if (u < 1) return ((c * 0.5) * (u * u)) + s;
  V w = u - 1;
  return (((-c) * 0.5) * ((w * (w - 2)) - 1)) + s;
}
