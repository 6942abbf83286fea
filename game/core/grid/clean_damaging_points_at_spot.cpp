#include "game/core/Grid.h"

QTX_SCRIPT_FILE(clean_damaging_points_at_spot)
QTX_GLOBAL(col_list);

// Destroys every damaging instance at the tile's centre, covered ones too.
QTX_SCRIPT(clean_damaging_points_at_spot) {
  V px = arg(0) * 16 + 8, py = arg(1) * 16 + 8;
  ds_list_clear(col_list);
  for (int order = 0; order < kDamagingPointKinds; ++order) {
    if (!(collision_point_list(px, py, damaging_point_kind(order), false, true, col_list, false) > 0)) continue;
    for (V i = 0; i < ds_list_size(col_list); ++i) {
      QTX_WITH(ds_list_find_value(col_list, i)) instance_destroy();
    }
    ds_list_clear(col_list);
  }
  return V();
}
