#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_soft)
QTX_GLOBAL(tprop_solid2soft);
QTX_GLOBAL(tile_map_kind2);

// A soft block also stops at the special item, at bombers that stood on
// the tile in the last frames and at NPCs.
QTX_SCRIPT(accessible_soft) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (explodible_layers(tprop_solid2soft, tx, ty, 3)) return V(false);
  if (special_item_on_tile(tile_map_kind2[tx][ty], tx, ty)) return V(false);
  if (bomber_grid_read_any(tx, ty)) return V(false);
  if (is_npc_on_spot(tx, ty)) return V(false);
  return V(true);
}
