#include "game/core/Tiles.h"

QTX_GLOBAL(col_list);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);

V tile_pick_soft(bool (*accept)(const V& gx, const V& gy)) {
  ds_list_clear(col_list);
  for (V gx = 1; gx < active_map_w - 1; ++gx)
    for (V gy = 1; gy < active_map_h - 1; ++gy)
      if (accept(gx, gy)) ds_list_add(col_list, array(gx, gy));
  if (ds_list_empty(col_list)) return V(-1.0);
  V picked = ds_list_find_value(col_list, floor(random(ds_list_size(col_list))));
  ds_list_clear(col_list);
  return picked;
}
