#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_linear)

QTX_SCRIPT(ease_linear) {
  V s = arg(0), e = arg(1), t = arg(2);
  return lerp(s, e, t);
}
