#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_soft_on_spot)
QTX_GLOBAL(soft_blocks);
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(is_soft_on_spot) {
  return ds_map_exists(soft_blocks, tile_map_kind1[grid_gx(arg(0))][grid_gy(arg(1))]);
}
