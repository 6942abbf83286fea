#include "game/core/Grid.h"

QTX_SCRIPT_FILE(teq)

QTX_SCRIPT(teq) {
  V t = arg(0), t_prev = arg(1), at = arg(2);
  if (t_prev < at) return V(t >= at);
  return V(false);
}
