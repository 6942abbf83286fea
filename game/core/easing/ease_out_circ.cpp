#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_circ)

QTX_SCRIPT(ease_out_circ) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  V v = t - 1;
  return (c * sqrt(1 - (v * v))) + s;
}
