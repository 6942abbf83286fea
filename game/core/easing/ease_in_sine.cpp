#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_sine)

QTX_SCRIPT(ease_in_sine) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return (c * (1 - cos(t * 1.5707963267948966))) + s;
}
