#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_back)

QTX_SCRIPT(ease_out_back) {
  V a = arg(0), b = arg(1), t = arg(2);
  V c = b - a;
  V s = 1.70158;
  V u = t - 1;
  return (c * (((u * u) * (((s + 1) * u) + s)) + 1)) + a;
}
