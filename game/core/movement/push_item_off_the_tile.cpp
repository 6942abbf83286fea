#include "game/core/Movement.h"
#include "game/online/Online.h"

QTX_SCRIPT_FILE(push_item_off_the_tile)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_SELF(state);
QTX_SELF(depth_update);
QTX_SELF(timer);

// Launches the item on tile (argument0, argument1) with launch script
// argument3 in direction argument2; an item just revealed is set going
// first.
QTX_SCRIPT(push_item_off_the_tile) {
  if (tile_map_kind2[arg(0)][arg(1)] != 514) return V();
  V i = tile_map_object2[arg(0)][arg(1)];
  if (!instance_exists(i)) return V();
  QTX_WITH(i) {
    if (state == 0) {
      depth_update = 1;
      state = 1;
      timer = 0;
      event_user(12);
      netsec_item_inst_register();
    }
    script_execute(arg(3), arg(2));
  }
  return V();
}
