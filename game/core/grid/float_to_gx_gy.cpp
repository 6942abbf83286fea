#include "game/core/Grid.h"

QTX_SCRIPT_FILE(float_to_gx_gy)

QTX_SCRIPT(float_to_gx_gy) {
  V v = arg(0).Num();
  return array(v % 256, floor(v / 256.0));
}
