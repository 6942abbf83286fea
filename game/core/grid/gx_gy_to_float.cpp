#include "game/core/Grid.h"

QTX_SCRIPT_FILE(gx_gy_to_float)

QTX_SCRIPT(gx_gy_to_float) {
  V gx = arg(0), gy = arg(1);
  return gx + gy * 256;
}
