#include "game/core/Easing.h"

QTX_SCRIPT_FILE(elerp)

QTX_SCRIPT(elerp) {
  V start = arg(0), end = arg(1), amount = arg(2), exponent = arg(3);
  V m = power(amount, exponent);
  return (start * (1.0 - m)) + (end * m);
}
