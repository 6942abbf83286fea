#include "game/core/Grid.h"

QTX_SCRIPT_FILE(irange)

QTX_SCRIPT(irange) {
  V v = arg(0), low = arg(1), high = arg(2);
  if (v < high) return V(v > low);
  return V(false);
}
