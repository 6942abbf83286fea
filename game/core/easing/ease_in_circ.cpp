#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_in_circ)

QTX_SCRIPT(ease_in_circ) {
  V s = arg(0), e = arg(1), t = arg(2);
  V c = e - s;
  return (c * (1 - sqrt(1 - (t * t)))) + s;
}
