#include "game/core/Easing.h"

QTX_SCRIPT_FILE(clerp)

QTX_SCRIPT(clerp) {
  V start = arg(0), end = arg(1), amount = arg(2);
  V m = (1.0 - cos(amount * 3.141592653589793)) * 0.5;
  return (start * (1.0 - m)) + (end * m);
}
