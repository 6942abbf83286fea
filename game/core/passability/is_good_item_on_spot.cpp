#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_good_item_on_spot)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_SELF(item);
QTX_SELF(pr_speed);
QTX_SELF(com_level);
QTX_SELF(ai_c_friendly);
QTX_SELF(steed);

// An item on the tile that the calling CPU bomber wants: no skull, no
// power-down, no geta while it is still fast enough, no egg for an
// unfriendly rider.
QTX_SCRIPT(is_good_item_on_spot) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_map_kind2[tx][ty] != 514) return V(false);
  V inst = tile_map_object2[tx][ty];
  if (!instance_exists(inst)) return V(false);
  V k = dot(inst, item);
  if (k == 13 || k == 7 || k == 8) return V(false);
  if (k == 9) {
    V c = com_level < 3 ? V(1) : V(0);
    if (pr_speed > -3 - c && !instance_exists(obj_speed_stage)) return V(false);
  }
  if (k == 113 && ai_c_friendly < 5 && steed != 0) return V(false);
  return V(true);
}
