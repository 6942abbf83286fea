#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_back)

QTX_SCRIPT(ease_in_back) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  V s = 1.70158;
  return (((c * t) * t) * (((s + 1) * t) - s)) + a;
}
