#include "game/core/Easing.h"
#include "game/core/Movement.h"

QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_param0);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(grid_x);
QTX_SELF(grid_y);

V movement_conveyor(const V& script, bool lite) {
  if (script >= 0) {
    if (lite)
      tilesy_movement_clear_lite(script);
    else
      tilesy_movement_clear(script);
  }
  V d = tile_map_dir0[gx][gy], v = tile_map_param0[gx][gy];
  if (d % 2 > 0.5 && y != grid_y) {
    y = approach(y, grid_y, v);
  } else if (!(d % 2 > 0.5) && x != grid_x) {
    x = approach(x, grid_x, v);
  } else if (lite) {
    tilesy_movement_move_lite(d, v);
  } else {
    tilesy_movement_move(d, v, V(), V());
  }
  if (script > 0) return V(static_cast<bool>(tilesy_movement_post()));
  return V(false);
}
