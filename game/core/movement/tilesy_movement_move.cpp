#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_move)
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

// One move in direction argument0 along the grid lanes: argument1 is the
// speed along y, argument2 along x (absent: 0), argument3 keeps them apart
// (false: both the larger). The mover halts on the centre line before a
// closed tile and slides back onto its lane unless the side it leans to is
// open ahead; each direction is spent once per movement step. False when
// the direction was spent or the mover is blocked.
QTX_SCRIPT(tilesy_movement_move) {
  const V direction = arg(0);
  V hspeed = arg(2), separate = arg(3);
  if (hspeed.IsUndefined()) hspeed = 0;
  if (separate.IsUndefined()) separate = false;
  V d = clamp(round(direction), 0, 3);
  V sv = clamp(tilesy_movement_get_altered_speed(gx, gy, arg(1)), 0, 8);
  V sh = clamp(tilesy_movement_get_altered_speed(gx, gy, hspeed), 0, 8);
  V offx = x - 16 * round(x / 16), offy = y - 16 * round(y / 16);
  V x0 = x, y0 = y;
  collided_tile = array(-1, -1);
  if (used_dir[d]) return V(false);
  if (tile_map_kind1[gx][gy] == 32) {
    sv = clamp(sv, 0, 4);
    sh = clamp(sh, 0, 4);
  }
  if (separate) {
    if ((direction % 2 == 0 && sh < 1 && sv > 1) || (direction % 2 == 1 && sv < 1 && sh > 1)) {
      sv = max(1, sv);
      sh = max(1, sh);
    }
  } else {
    sv = max(sv, sh);
    sh = max(sv, sh);
  }
  // The roles of the axes: travel along p, slide along q.
  const bool horizontal = d % 2 == 1;
  const SelfVar& p = horizontal ? x : y;
  const SelfVar& q = horizontal ? y : x;
  const V v = horizontal ? sh : sv, w = horizontal ? sv : sh;
  const V c = horizontal ? V(grid_x) : V(grid_y), e = horizontal ? V(grid_y) : V(grid_x);
  const V o = horizontal ? offx : offy, r = horizontal ? offy : offx;
  const V s = d < 2 ? V(1) : V(-1);
  const V unitx = horizontal ? s : V(0), unity = horizontal ? V(0) : s;
  const V toward_p = horizontal ? V(0) : V(1), toward_n = horizontal ? V(2) : V(3);
  const V p0 = horizontal ? x0 : y0;
  if (s * o < 0) {
    used_dir[d] = 1;
    if (accessible[d])
      p += s * v;
    else
      p = s > 0 ? min(c, p + v) : max(c, p - v);
  } else if (accessible[d]) {
    p += s * v;
    used_dir[d] = 1;
  } else {
    p = approach(p, c, 2 * v);
    used_dir[d] = 1;
    used_dir[(d + 2) % 4] = 1;
    collided_tile = tneighu(array(gx, gy), unitx, unity);
    return V(false);
  }
  if (p != p0 && accessible[d]) {
    V t = tneighu(array(gx, gy), unitx, unity);
    if (r < 0 && !used_dir[toward_p]) {
      V u = tneighu(t, horizontal ? V(0) : V(-1), horizontal ? V(-1) : V(0));
      V ok = script_execute(accessible_script, u[0], u[1]);
      if (!(accessible[toward_n] && ok)) {
        used_dir[toward_p] = 1;
        q = min(e, q + w);
      }
    }
    if (r > 0 && !used_dir[toward_n]) {
      V u = tneighu(t, horizontal ? V(0) : V(1), horizontal ? V(1) : V(0));
      V ok = script_execute(accessible_script, u[0], u[1]);
      if (!(accessible[toward_p] && ok)) {
        used_dir[toward_n] = 1;
        q = max(e, q - w);
      }
    }
  }
  V k = tile_map_kind0[gx][gy];
  V rx = round(x / 16), ry = round(y / 16);
  if (tile_map_kind0[rx][ry] == 256 && k != 256 && tile_map_dir0[rx][ry] == (d + 2) % 4) {
    x += dir_to_dx[d];
    y += dir_to_dy[d];
  }
  return V(true);
}
