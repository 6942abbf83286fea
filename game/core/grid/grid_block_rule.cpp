#include "game/core/Grid.h"

QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(dir_to_dx);
QTX_GLOBAL(dir_to_dy);
QTX_SELF(random_warp);
QTX_SELF(target_x);
QTX_SELF(target_y);

namespace {
// Springs followed by the calls now running. A closed chain of springs
// (each landing on another that leads back round) would recurse without
// end: past the bound a spring is a plain tile and the step ends on it.
constexpr int kMaxSpringDepth = 64;
int g_springDepth = 0;

struct SpringDepth {
  SpringDepth() { ++g_springDepth; }
  ~SpringDepth() { --g_springDepth; }
};
}  // namespace

void grid_block_rule(V& pos, const V& dir, V& gx, V& gy) {
  V kind = tile_map_kind1[gx][gy];
  if (kind == 0) return;
  if (kind == 8 || kind == 32) {
    V warp = tile_map_object1[gx][gy];
    if (!instance_exists(warp)) return;
    if (kind == 8 && dot(warp, random_warp)) return;
    V tx = dot(warp, target_x), ty = dot(warp, target_y);
    gx = grid_gx(tx / 16.0);
    gy = grid_gy(ty / 16.0);
  } else if (kind == 7) {
    if (g_springDepth >= kMaxSpringDepth) return;
    SpringDepth depth;
    V d = grid_direction(dir);
    V nx = gx, ny = gy;
    for (int i = 0; i < 4; ++i) {
      V x = nx, y = ny;
      grid_step(x, y, dir_to_dx[d], dir_to_dy[d], false, nx, ny);
    }
    pos = tneigha(array(nx, ny), dir);
    gx = pos[0];
    gy = pos[1];
  }
}
