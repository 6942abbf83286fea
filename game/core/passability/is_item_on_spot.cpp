#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_item_on_spot)
QTX_GLOBAL(tile_map_kind2);

QTX_SCRIPT(is_item_on_spot) { return V(tile_map_kind2[grid_gx(arg(0))][grid_gy(arg(1))] == 514); }
