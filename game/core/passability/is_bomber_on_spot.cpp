#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_bomber_on_spot)
QTX_GLOBAL(bomber_list);
QTX_GLOBAL(bomber_online_control);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(id);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(player);
QTX_SELF(can_ground);

// A grounded bomber whose box covers the tile's core and whose own tile it
// is. A bomber asking about its own tile is told there is none; in online
// play only the caller kinds that predict for this client see its bombers.
QTX_SCRIPT(is_bomber_on_spot) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  V px = tx * 16, py = ty * 16;
  const V me = object_index;
  if ((me == obj_bomber || me == obj_remote_bomber) && gx == tx && gy == ty) return V(false);
  ds_list_clear(bomber_list);
  auto gather = [&](int object) {
    collision_rectangle_list(px + 7, py + 7, px + 9, py + 9, object, false, true, bomber_list, false);
  };
  if (instance_exists(obj_remote_bomber)) {
    gather(obj_remote_bomber);
    if (me == obj_coverup_bomb || me == obj_bomber || me == obj_zizir_violet_bottle) gather(obj_bomber);
  } else {
    gather(obj_bomber);
  }
  const bool predicting = me == obj_coverup_bomb || me == obj_bomber;
  for (V i = 0; i < ds_list_size(bomber_list); ++i) {
    V b = ds_list_find_value(bomber_list, i);
    if (b == id) continue;
    // The mirror of a player this client drives stands for its own bomber.
    if (predicting && dot(b, object_index) == obj_remote_bomber && bomber_online_control[dot(b, player)] >= 0) continue;
    if (dot(b, can_ground) && dot(b, gx) == tx && dot(b, gy) == ty) return V(true);
  }
  return V(false);
}
