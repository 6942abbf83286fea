#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_respawn)
QTX_GLOBAL(tile_map_kind1);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(can_bomb_pass);

// A tile a knocked-out bomber may come back on. Bombs there are judged as
// for a bomber that passes bombs: the power is lent for the one call.
QTX_SCRIPT(accessible_respawn) {
  const V &tx = arg(0), &ty = arg(1);
  if (collision_point(tx * 16 + 8, ty * 16 + 8, obj_danger_zone, false, true)) return V(false);
  V k1 = tile_map_kind1[tx][ty];
  if (k1 == 26 || k1 == 34 || k1 == 45) return V(false);
  if (object_index != obj_bomber) return accessible_bomber(tx, ty);
  V own = can_bomb_pass;
  can_bomb_pass = 1;
  V r = accessible_bomber(tx, ty);
  can_bomb_pass = own;
  return r;
}
