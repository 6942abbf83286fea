#include "game/core/Grid.h"

QTX_SCRIPT_FILE(gy_from_float)

QTX_SCRIPT(gy_from_float) {
  V v = arg(0).Num();
  return floor(v / 256.0);
}
