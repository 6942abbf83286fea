#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_quad)

QTX_SCRIPT(ease_in_quad) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return ((c * t) * t) + s;
}
