#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_soft_on_spot_unsafe)
QTX_GLOBAL(soft_blocks);
QTX_GLOBAL(tile_map_kind1);

QTX_SCRIPT(is_soft_on_spot_unsafe) { return ds_map_exists(soft_blocks, tile_map_kind1[arg(0)][arg(1)]); }
