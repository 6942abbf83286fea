#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_random_soft)
QTX_GLOBAL(soft_blocks);
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(tilesy_get_random_soft) {
  return tile_pick_soft([](const V& gx, const V& gy) {
    return static_cast<bool>(ds_map_exists(soft_blocks, tile_map_kind1[gx][gy]));
  });
}
