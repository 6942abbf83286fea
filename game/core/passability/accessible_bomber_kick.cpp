#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber_kick)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_danger);
QTX_SELF(pr_bomb_kick);

// A bomb on the tile counts as open when the CPU bomber could kick it
// along a slide whose first tiles are not threatened.
QTX_SCRIPT(accessible_bomber_kick) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  const V& dir = arg(2);
  if (bomber_blocked(tile_map_kind0[tx][ty])) return V(false);
  if (bomber_blocked(tile_map_kind1[tx][ty])) return V(false);
  if (tile_map_kind2[tx][ty] == 512 && pr_bomb_kick) {
    V dx = V(dir == 1) - V(dir == 3), dy = V(dir == 0) - V(dir == 2);
    V p = tneigh(array(tx, ty), dx, dy);
    if (accessible_bomb(p[0], p[1])) {
      for (V i = 0; i < 7; ++i) {
        if (tile_map_danger[p[0]][p[1]] < 70) return V(false);
        p = tneigh(p, dx, dy);
        if (!accessible_bomber(p[0], p[1])) break;
      }
      return V(true);
    }
  }
  return V(!bomber_blocked(tile_map_kind2[tx][ty]));
}
