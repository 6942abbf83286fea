#include "game/bomber/Bomber.h"

QTX_SELF(merger_bomber);
QTX_SELF(z);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(dir);
QTX_SELF(invincible);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(visible);

// Every swallowed bomber onto the carrier, hidden or shown, protected.
void bmbr_merger_place(bool show) {
  const V list = merger_bomber;
  const V cx = x, cy = y, cz = z, cdir = dir;
  const V n = ds_list_size(list);
  for (V i = 0; i < n; ++i) {
    QTX_WITH(ds_list_find_value(list, i)) {
      visible = show;
      x = cx;
      y = cy;
      z = cz + 1;
      xs = 0.0;
      ys = 0.0;
      zs = 0.0;
      dir = cdir;
      invincible = 150.0;
    }
  }
}
