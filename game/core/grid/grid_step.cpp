#include "game/core/Grid.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);
QTX_GLOBAL(stage_width);
QTX_GLOBAL(stage_height);

namespace {
// Follows the passage of one layer at (nx, ny); false when samezone
// refuses it. A taken passage clamps into the room when bounds are given.
bool follow(const Global& kind, const Global& param, bool samezone, const V* room_w, const V* room_h, V& nx,
            V& ny) {
  if (kind[nx][ny] != 768) return true;
  V p = param[nx][ny];
  if (samezone && (abs(passage_dx[p]) > 16 || abs(passage_dy[p]) > 16 || abs(passage_dz[p]) > 8)) return false;
  nx = nx + round(passage_dx[p] / 16.0);
  ny = ny + round(passage_dy[p] / 16.0);
  if (room_w) {
    nx = clamp(nx, 0, *room_w);
    ny = clamp(ny, 0, *room_h);
  }
  return true;
}
}  // namespace

bool grid_passages(V& nx, V& ny, bool samezone) {
  return follow(tile_map_kind0, tile_map_param0, samezone, nullptr, nullptr, nx, ny) &&
         follow(tile_map_kind1, tile_map_param1, samezone, nullptr, nullptr, nx, ny);
}

bool grid_step(const V& x, const V& y, const V& dx, const V& dy, bool samezone, V& nx, V& ny) {
  nx = grid_gx(x + dx);
  ny = grid_gy(y + dy);
  return grid_passages(nx, ny, samezone);
}

void grid_step_room(const V& x, const V& y, const V& dx, const V& dy, bool clamp_passages, V& nx, V& ny) {
  const V w = stage_width, h = stage_height;
  nx = clamp(x + dx, 0, w);
  ny = clamp(y + dy, 0, h);
  const V* cw = clamp_passages ? &w : nullptr;
  const V* ch = clamp_passages ? &h : nullptr;
  follow(tile_map_kind0, tile_map_param0, false, cw, ch, nx, ny);
  follow(tile_map_kind1, tile_map_param1, false, cw, ch, nx, ny);
}

V grid_direction(const V& dir) { return clamp(round(V(dir.Num()) % 4), 0, 3); }
