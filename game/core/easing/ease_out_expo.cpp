#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_expo)

QTX_SCRIPT(ease_out_expo) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return (c * ((-power(2, -10.0 * t)) + 1)) + s;
}
