#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_conveyor_allow_diagonal)
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_param0);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(grid_x);
QTX_SELF(grid_y);
QTX_SELF(accessible_script);
QTX_SELF(ac);

// The bombers' conveyor: the belt moves the mover on at once whatever its
// offset across the belt; against a closed tile ahead it presses the mover
// towards that side of its own tile without letting it leave.
QTX_SCRIPT(tilesy_movement_conveyor_allow_diagonal) {
  V script = arg(0);
  if (script >= 0) tilesy_movement_clear(script);
  V d = tile_map_dir0[gx][gy], v = tile_map_param0[gx][gy];
  V ahead = tneighd(array(gx, gy), d);
  ac = script_execute(accessible_script, ahead[0], ahead[1]) ? 1 : 0;
  if (ac == 1) {
    tilesy_movement_move(d, v, V(), V());
  } else if (d % 2 > 0.5) {
    y = approach(y, grid_y, v);
    V cx = 16 * round(x / 16);
    if (d == 1)
      x = min(x <= cx ? cx : cx + 8 - 0.01, x + v);
    else
      x = max(x >= cx ? cx : cx - 8 + 0.01, x - v);
  } else {
    x = approach(x, grid_x, v);
    V cy = 16 * round(y / 16);
    if (d == 0)
      y = min(y <= cy ? cy : cy + 8 - 0.01, y + v);
    else
      y = max(y >= cy ? cy : cy - 8 + 0.01, y - v);
  }
  if (script > 0) return V(static_cast<bool>(tilesy_movement_post()));
  return V(false);
}
