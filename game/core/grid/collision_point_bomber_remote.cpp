#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/online/Online.h"

QTX_SCRIPT_FILE(collision_point_bomber_remote)
QTX_GLOBAL(col_list);
QTX_SELF(player);

// The first remote bomber of another player at the pixel point that stands
// on the ground; noone when none.
QTX_SCRIPT(collision_point_bomber_remote) {
  V x = arg(0), y = arg(1);
  V asker = player;
  ds_list_clear(col_list);
  if (collision_point_list(x, y, obj_remote_bomber, false, true, col_list, false) > 0) {
    for (V i = 0; i < ds_list_size(col_list); ++i) {
      V bomber = ds_list_find_value(col_list, i);
      if (dot(bomber, player) == asker) continue;
      V grounded = false;
      QTX_WITH(bomber) grounded = net_remote_is_on_ground();
      if (grounded) {
        ds_list_clear(col_list);
        return bomber;
      }
    }
  }
  ds_list_clear(col_list);
  return V(-4);
}
