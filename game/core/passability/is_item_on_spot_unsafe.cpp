#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_item_on_spot_unsafe)
QTX_GLOBAL(tile_map_kind2);

QTX_SCRIPT(is_item_on_spot_unsafe) { return V(tile_map_kind2[arg(0)][arg(1)] == 514); }
