#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_bomb_on_spot)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(coverup_parent);

QTX_SCRIPT(is_bomb_on_spot) { return V(tile_map_kind2[grid_gx(arg(0))][grid_gy(arg(1))] == 512); }

// As is_bomb_on_spot, but a cover-up bomb does not see the bomb it covers.
QTX_SCRIPT(is_bomb_on_spot_account_for_coverup) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_map_kind2[tx][ty] != 512) return V(false);
  if (object_index != obj_coverup_bomb) return V(true);
  return V(tile_map_object2[tx][ty] != coverup_parent);
}
