#include "game/core/Arrays.h"

// The direction of a vector, the horizontal part first: 1 right, 3 left,
// 2 up, 0 down, -1 none.
QTX_SCRIPT_FILE(dx_dy_to_dir)

QTX_SCRIPT(dx_dy_to_dir) {
  V dx = arg(0), dy = arg(1);
  if (dx > 0) return V(1);
  if (dx < 0) return V(3);
  if (dy < 0) return V(2);
  if (dy > 0) return V(0);
  return V(-1);
}
