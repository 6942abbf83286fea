#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_npc_on_spot)
QTX_GLOBAL(bomber_list);
QTX_BUILTIN_VAR(id);
QTX_SELF(can_interact);

// An interacting NPC whose box covers the tile's core point, wherever its
// own tile is.
QTX_SCRIPT(is_npc_on_spot) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  ds_list_clear(bomber_list);
  collision_point_list(tx * 16 + 7.5, ty * 16 + 7.5, obj_npc, false, true, bomber_list, false);
  for (V i = 0; i < ds_list_size(bomber_list); ++i) {
    V n = ds_list_find_value(bomber_list, i);
    if (n == id) continue;
    if (dot(n, can_interact)) return V(true);
  }
  return V(false);
}
