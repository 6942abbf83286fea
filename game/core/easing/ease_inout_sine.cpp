#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_inout_sine)

QTX_SCRIPT(ease_inout_sine) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return ((c * 0.5) * (1 - cos(3.141592653589793 * t))) + s;
}
