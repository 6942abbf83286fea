#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_blow_up)
QTX_GLOBAL(soft_blocks);
QTX_GLOBAL(item_proof);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_param2);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(timer);
QTX_SELF(prev_max_time);
QTX_SELF(player);
QTX_SELF(state);
QTX_SELF(item);
QTX_SELF(scx);
QTX_SELF(scy);
QTX_SELF(hard_item);

namespace {

// The hidden item of the block at the tile, with its burn protection.
void reveal_item(const V& tx, const V& ty) {
  V i = instance_create_depth(tx * 16, ty * 16, 0, obj_item);
  dot(i, state) = 0;
  dot(i, item) = tile_map_param1[tx][ty];
  dot(i, scx) = 0;
  dot(i, scy) = 0;
  V proof = item_proof;
  V hard = false;
  if (proof == 2) hard = true;
  else if (proof == 1) hard = V(dot(i, item) == 13);
  dot(i, hard_item) = hard;
  if (dot(i, item) == 113) dot(i, hard_item) = false;
  if (dot(i, item) == 126) dot(i, hard_item) = true;
}

}  // namespace

// A flame reaches a soft block: the burning block that owns the tile, made
// on the first hit (which lets out the hidden item), or -4.
QTX_SCRIPT(tilesy_soft_blow_up) {
  V time = arg(2), who = arg(3);
  if (who.IsUndefined()) who = -1;
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (!ds_map_exists(soft_blocks, tile_map_kind1[tx][ty])) return V(-4);
  V d = collision_point(tx * 16 + 8, ty * 16 + 8, obj_dying_soft, false, true);
  if (instance_exists(d)) {
    if (dot(d, prev_max_time) < time) {
      dot(d, timer) = max(dot(d, timer), time);
      dot(d, prev_max_time) = time;
      dot(d, player) = who;
      tile_map_param2[tx][ty] = who;
    }
    return d;
  }
  QTX_WITH(obj_kicked_soft) {
    if (gx == tx && gy == ty) instance_destroy();
  }
  if (tile_map_param1[tx][ty] >= 0 && tile_map_kind1[tx][ty] != V(TILE_SOFT_DOUBLE)) reveal_item(tx, ty);
  d = instance_create_depth(tx * 16, ty * 16, 0, obj_dying_soft);
  dot(d, timer) = time;
  dot(d, prev_max_time) = time;
  dot(d, player) = who;
  tile_map_param2[tx][ty] = who;
  return d;
}
