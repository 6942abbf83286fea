#include "game/bombs/Bombs.h"
#include "game/core/Arrays.h"
#include "game/core/Grid.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(bomb_send_threat_wing)
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_dir1);
QTX_GLOBAL(tile_map_explosion_redirect_src);
QTX_GLOBAL(tile_map_explosion_redirect_des);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);

namespace {
bool on_grid(const V& gx, const V& gy) { return gx >= 0 && gx < active_map_w && gy >= 0 && gy < active_map_h; }
}  // namespace

// Marks the threat of a coming explosion along the path that its wing
// would take: base + 10 on the first tile, step more on each further
// tile, through passages, pipes, reflectors and redirects, up to count
// tiles or the first tile that stops the flame (marked too). The walk ends
// where it would leave the arena.
QTX_SCRIPT(bomb_send_threat_wing) {
  V gx = clamp(round(arg(0)), 1, active_map_w - 2), gy = clamp(round(arg(1)), 1, active_map_h - 2);
  V dx = arg(2), dy = arg(3);
  const V step = arg(4), count = arg(6), pierce = arg(7);
  V dir = dx_dy_to_dir(dx, dy), value = arg(5) + 10;
  for (V i = 0; i < count; ++i) {
    const V k = tile_map_kind1[gx][gy];
    if ((k == 21 && dy == -1) || (k == 22 && dx == -1) || (k == 23 && dy == 1) || (k == 24 && dx == 1)) {
      const V exit = tile_map_param1[gx][gy];
      dir = tile_map_dir1[gx][gy];
      dx = dir_to_dx[dir];
      dy = dir_to_dy[dir];
      gx = exit % 256;
      gy = floor(exit / 256.0);
      if (!on_grid(gx, gy)) return V();
    }
    if (tile_map_kind1[gx][gy] == 29) {
      const V facing = tile_map_dir1[gx][gy];
      if (dir == facing)
        dir = (dir + 3) % 4;
      else if (dir == (facing + 1) % 4)
        dir = (dir + 1) % 4;
      else
        return V();
      dx = dir_to_dx[dir];
      dy = dir_to_dy[dir];
    }
    const V source = tile_map_explosion_redirect_src[gx][gy];
    if (tile_map_explosion_redirect_des[gx][gy] > -1 && (source == dir || source < 0)) {
      dir = tile_map_explosion_redirect_des[gx][gy];
      dx = dir_to_dx[dir];
      dy = dir_to_dy[dir];
    }
    tilesy_set_threat_unsafe(gx, gy, value, dir);
    if (!accessible_explosion_unsafe(gx, gy, pierce)) return V();
    const V next = tneighu(array(gx, gy), dx, dy);
    gx = next[0];
    gy = next[1];
    if (!on_grid(gx, gy)) return V();
    value += step;
  }
  return V();
}
