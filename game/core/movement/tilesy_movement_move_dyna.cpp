#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_move_dyna)
QTX_GLOBAL(wet_floor_mode);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(grid_x);
QTX_SELF(grid_y);
QTX_SELF(accessible_script);
QTX_SELF(accessible);
QTX_SELF(used_dir);
QTX_SELF(collided_tile);

// A walking bomber's move in direction argument0 at the larger of speeds
// argument1 and argument2: each direction spends the speed moved in it,
// and a later call within the movement step moves only at a higher speed.
// It halts on the centre line before a closed tile and slides back onto
// its lane unless the neighbouring lane is open. On a wet floor the plain
// move (argument3 keeps its axes apart) does it all.
QTX_SCRIPT(tilesy_movement_move_dyna) {
  V speed2 = arg(2), flag = arg(3);
  if (speed2.IsUndefined()) speed2 = 0;
  if (flag.IsUndefined()) flag = false;
  if (wet_floor_mode) return tilesy_movement_move(arg(0), arg(1), speed2, flag);
  V d = clamp(round(arg(0)), 0, 3);
  V spd = clamp(tilesy_movement_get_altered_speed(gx, gy, max(speed2, arg(1))), 0, 8);
  V offx = x - round(x / 16) * 16, offy = y - round(y / 16) * 16;
  V ox = x, oy = y, k0 = tile_map_kind0[gx][gy];
  grid_x = round(x / 16) * 16;
  grid_y = round(y / 16) * 16;
  collided_tile = array(-1, -1);
  if (used_dir[d] >= spd) return V(false);
  if (tile_map_kind1[gx][gy] == 32) spd = clamp(spd, 0, 4);
  const bool horizontal = d % 2 == 1;
  const SelfVar& p = horizontal ? x : y;
  const SelfVar& q = horizontal ? y : x;
  const V c = horizontal ? V(grid_x) : V(grid_y), e = horizontal ? V(grid_y) : V(grid_x);
  const V o = horizontal ? offx : offy, r = horizontal ? offy : offx;
  const V s = d < 2 ? V(1) : V(-1);
  const V unitx = horizontal ? s : V(0), unity = horizontal ? V(0) : s;
  const V toward_p = horizontal ? V(0) : V(1), toward_n = horizontal ? V(2) : V(3);
  const V p0 = horizontal ? ox : oy;
  // The tiles diagonally ahead: towards +q (below, right), then towards -q.
  V ahead = tneighu(array(gx, gy), unitx, unity);
  V tp = tneighu(ahead, horizontal ? V(0) : V(1), horizontal ? V(1) : V(0));
  V acc_p = script_execute(accessible_script, tp[0], tp[1]);
  V tn = tneighu(ahead, horizontal ? V(0) : V(-1), horizontal ? V(-1) : V(0));
  V acc_n = script_execute(accessible_script, tn[0], tn[1]);
  if (s * o < 0) {
    used_dir[d] = spd;
    if (accessible[d])
      p += s * spd;
    else
      p = s > 0 ? min(c, p + spd) : max(c, p - spd);
  } else if (!accessible[d]) {
    p = approach(p, c, 2 * spd);
    used_dir[d] = spd;
    used_dir[(d + 2) % 4] = spd;
    collided_tile = tneighu(array(gx, gy), unitx, unity);
    return V(false);
  } else {
    p += s * spd;
    used_dir[d] = spd;
  }
  if (p != p0 && accessible[d]) {
    if (r < 0 && !(accessible[toward_n] && acc_n) && !used_dir[toward_p]) {
      used_dir[toward_p] = spd;
      q = min(e, q + spd);
    }
    if (r > 0 && !(accessible[toward_p] && acc_p) && !used_dir[toward_n]) {
      used_dir[toward_n] = spd;
      q = max(e, q - spd);
    }
  }
  V rx = round(x / 16), ry = round(y / 16);
  if (tile_map_kind0[rx][ry] == 256 && k0 != 256 && tile_map_dir0[rx][ry] == (d + 2) % 4) {
    x += dir_to_dx[d];
    y += dir_to_dy[d];
  }
  return V(true);
}
