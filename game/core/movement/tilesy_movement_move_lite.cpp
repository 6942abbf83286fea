#include <initializer_list>

#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_move_lite)
QTX_GLOBAL(tile_map_kind1);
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

namespace {
V Passable(const V& tile) { return script_execute(accessible_script, tile[0], tile[1]); }
}  // namespace

// One move of at most argument1 pixels in direction argument0 on the light
// path: the two neighbours on the axis of motion are judged only while
// unjudged, the two tiles diagonally ahead on every call. False when the
// direction was spent in this step or the way ahead is closed.
QTX_SCRIPT(tilesy_movement_move_lite) {
  V d = clamp(round(arg(0)), 0, 3);
  V v = clamp(tilesy_movement_get_altered_speed(gx, gy, arg(1)), 0, 8);
  V offx = x - 16 * round(x / 16), offy = y - 16 * round(y / 16);
  const bool horizontal = d % 2 == 1;
  const SelfVar& p = horizontal ? x : y;
  const SelfVar& q = horizontal ? y : x;
  const V p0 = p;
  collided_tile = array(-1, -1);
  if (used_dir[d]) return V(false);
  if (tile_map_kind1[gx][gy] == 32) v = clamp(arg(1), 0, 4);
  for (int i : {horizontal ? 1 : 0, horizontal ? 3 : 2})
    if (accessible[i] < 0) accessible[i] = Passable(tneighd(array(gx, gy), i));
  const V c = horizontal ? V(grid_x) : V(grid_y), e = horizontal ? V(grid_y) : V(grid_x);
  const V o = horizontal ? offx : offy, r = horizontal ? offy : offx;
  const V s = d < 2 ? V(1) : V(-1);
  const V toward_p = horizontal ? V(0) : V(1), toward_n = horizontal ? V(2) : V(3);
  V ahead = horizontal ? tneigh(array(gx, gy), s, 0) : tneigh(array(gx, gy), 0, s);
  // Below and above the tile ahead (right and left of it for vertical moves).
  V acc_p = horizontal ? Passable(tneigh(ahead, 0, 1)) : Passable(tneigh(ahead, 1, 0));
  V acc_n = horizontal ? Passable(tneigh(ahead, 0, -1)) : Passable(tneigh(ahead, -1, 0));
  if (s * o < 0) {
    used_dir[d] = 1;
    if (accessible[d])
      p += s * v;
    else
      p = s > 0 ? min(c, p + v) : max(c, p - v);
  } else if (!accessible[d]) {
    p = approach(p, c, 2 * v);
    used_dir[d] = 1;
    used_dir[(d + 2) % 4] = 1;
    collided_tile = ahead;
    return V(false);
  } else {
    p += s * v;
    used_dir[d] = 1;
  }
  if (p != p0 && accessible[d]) {
    if (r < 0 && !(accessible[toward_n] && acc_n) && !used_dir[toward_p]) {
      used_dir[toward_p] = 1;
      q = min(e, q + v);
    }
    if (r > 0 && !(accessible[toward_p] && acc_p) && !used_dir[toward_n]) {
      used_dir[toward_n] = 1;
      q = max(e, q - v);
    }
  }
  return V(true);
}
