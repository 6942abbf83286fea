#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_out_quint)

QTX_SCRIPT(ease_out_quint) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return (c * (power(t - 1, 5) + 1)) + s;
}
