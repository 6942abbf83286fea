#include "game/core/Grid.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);

namespace {
// Follows the passage of one layer at (nx, ny); false when samezone
// refuses it.
bool follow(const Global& kind, const Global& param, bool samezone, V& nx, V& ny) {
  if (kind[nx][ny] != 768) return true;
  V p = param[nx][ny];
  if (samezone && (abs(passage_dx[p]) > 16 || abs(passage_dy[p]) > 16 || abs(passage_dz[p]) > 8)) return false;
  nx = nx + round(passage_dx[p] / 16.0);
  ny = ny + round(passage_dy[p] / 16.0);
  return true;
}
}  // namespace

bool grid_step(const V& x, const V& y, const V& dx, const V& dy, bool samezone, V& nx, V& ny) {
  nx = grid_gx(x + dx);
  ny = grid_gy(y + dy);
  return follow(tile_map_kind0, tile_map_param0, samezone, nx, ny) &&
         follow(tile_map_kind1, tile_map_param1, samezone, nx, ny);
}

V grid_direction(const V& dir) { return clamp(round(V(dir.Num()) % 4), 0, 3); }
