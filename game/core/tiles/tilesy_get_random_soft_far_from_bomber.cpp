#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_random_soft_far_from_bomber)
QTX_GLOBAL(tile_map_kind1);

// A soft block of kind 2 or 3 with no bomber within 71 pixels of its centre.
QTX_SCRIPT(tilesy_get_random_soft_far_from_bomber) {
  return tile_pick_soft([](const V& gx, const V& gy) {
    if (collision_rectangle(gx * 16 - 63, gy * 16 - 63, gx * 16 + 79, gy * 16 + 79, obj_bomber, false, true))
      return false;
    V k = tile_map_kind1[gx][gy];
    return k == V(TILE_SOFT) || k == V(TILE_SOFT_DOUBLE);
  });
}
