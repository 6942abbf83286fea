#include "game/core/Grid.h"

QTX_SCRIPT_FILE(taccessibleneigh)
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

QTX_SCRIPT(taccessibleneigh) {
  V gx = arg(0), gy = arg(1), test = arg(2);
  V n = 0;
  V list;
  for (V i = 0.0; i < 4; ++i) {
    V t = tneigh(array(gx, gy), dir_to_dx[i], dir_to_dy[i]);
    if (script_execute(test, t[0], t[1])) {
      list[n] = i;
      ++n;
    }
  }
  if (n > 0) return list;
  return V(-1.0);
}
