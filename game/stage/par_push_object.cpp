#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

// The parent of stage objects that stand on the tile grid and ride zones:
// it keeps the push of the zone under it and is drawn displaced by it,
// while x and y stay its place on the grid.
QTX_SELF(prev_zone);
QTX_SELF(push_snapped);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_SELF(__depth);
QTX_SELF(__sx);
QTX_SELF(__sy);
QTX_SELF(push_on_grid);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);

QTX_EVENT(par_push_object, Create_0) {
  prev_zone = tile_map_zone[tilesy_x(x)][tilesy_y(y)];
  push_snapped = 1;
  push_x = zone_push_x[prev_zone];
  push_y = zone_push_y[prev_zone];
  push_z = zone_push_z[prev_zone];
  __depth = 0;
  __sx = 0;
  __sy = 0;
  push_on_grid = 0.5;
  return V();
}

QTX_EVENT(par_push_object, Step_2) {
  set_depth(x, y, -1);
  get_zone_push(x, y);
  return V();
}

// Pre-draw: stand at the displaced place while the draw pass runs.
QTX_EVENT(par_push_object, Draw_72) {
  __sx = x;
  __sy = y;
  x += push_x;
  y += push_y - push_z;
  return V();
}

// Post-draw: back on the grid.
QTX_EVENT(par_push_object, Draw_73) {
  x = __sx;
  y = __sy;
  return V();
}
