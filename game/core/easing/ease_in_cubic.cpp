#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_cubic)

QTX_SCRIPT(ease_in_cubic) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return (c * power(t, 3)) + s;
}
