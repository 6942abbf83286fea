#include "game/core/Movement.h"

QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(gx);
QTX_SELF(gy);

void movement_retile() {
  gx = clamp(round(x / 16), 1, active_map_w - 2);
  gy = clamp(round(y / 16), 1, active_map_h - 2);
}
