#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_erase_all)
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);

// The springs are placed first, so that none lands on a tile emptied here.
QTX_SCRIPT(tilesy_soft_erase_all) {
  QTX_WITH(obj_zarvel_spring_gen) event_perform(2, 0);
  for (V i = 0; i < active_map_w; ++i) {
    for (V j = 0; j < active_map_h; ++j) {
      if (is_soft_on_spot(i, j)) {
        tilesy_set_layer1(i, j, TILE_NONE);
        tilesy_soft_render(i, j);
      }
    }
  }
  return V();
}
