#include "game/core/Grid.h"

QTX_SCRIPT_FILE(gx_from_float)

QTX_SCRIPT(gx_from_float) {
  V v = arg(0).Num();
  return v % 256;
}
