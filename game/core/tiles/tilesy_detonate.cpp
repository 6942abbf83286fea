#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_detonate)
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_object1);
QTX_BUILTIN_VAR(image_index);
QTX_SELF(detonate_gx);
QTX_SELF(detonate_gy);
QTX_SELF(shake);
QTX_SELF(dir);
QTX_SELF(get_hit);
QTX_SELF(hit_x);
QTX_SELF(hit_y);
QTX_SELF(hit_dir);

namespace {
// The hit of a fixture that reacts in user event n.
void hit(const V& target, const V& gx, const V& gy, const V& flame_dir, int n) {
  QTX_WITH(target) {
    hit_x = gx;
    hit_y = gy;
    hit_dir = flame_dir;
    event_user(n);
  }
}
}  // namespace

// A flame sets off the gimmick of a tile, once per tile in a row; true when
// the tile holds one (also when covered).
QTX_SCRIPT(tilesy_detonate) {
  const V& flame_dir = arg(2);
  const bool covered = !arg(3).IsUndefined() && static_cast<bool>(arg(3));
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  if (detonate_gx == gx && detonate_gy == gy) return V(false);
  detonate_gx = gx;
  detonate_gy = gy;
  V k = tile_map_kind1[gx][gy];
  V target = tile_map_object1[gx][gy];
  if (k == V(TILE_MAGNET)) {
    if (!covered) {
      QTX_WITH(target) {
        shake = 12.0;
        dir = (dir + 1) % 4;
      }
    }
    return V(true);
  }
  if (k == V(TILE_TONGUE_BLOCK) && tile_map_param1[gx][gy] != 1.0) {
    if (!covered) {
      QTX_WITH(target) {
        shake = 12.0;
        get_hit = 1.0;
      }
    }
    return V(true);
  }
  if (k == V(TILE_POLLEN_BALL)) {
    if (!covered) {
      QTX_WITH(target) {
        shake = 12.0;
        image_index = 1.0;
      }
    }
    return V(true);
  }
  if (k == V(TILE_CLATTERING_BOX)) {
    if (!covered) hit(target, gx, gy, flame_dir, 14);
    return V(true);
  }
  if (k == V(TILE_BOOM_BOX) || k == V(TILE_WALL_FIXTURE)) {
    if (!covered) hit(target, gx, gy, flame_dir, 15);
    return V(true);
  }
  if (tile_map_kind2[gx][gy] == V(TILE_VINE)) {
    if (!covered) tribal_vine_cut(gx, gy);
    return V(true);
  }
  return V(false);
}
