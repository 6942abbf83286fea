#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_zone_push_lerp)
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);

// The push part-way (t) from a saved push to that of the zone under (x, y).
QTX_SCRIPT(get_zone_push_lerp) {
  V px = arg(0), py = arg(1), pz = arg(2), t = arg(5);
  V gx, gy;
  grid_zone_tile(arg(3), arg(4), gx, gy);
  V zone = grid_zone(gx, gy);
  push_x = lerp(px, zone_push_x[zone], t);
  push_y = lerp(py, zone_push_y[zone], t);
  push_z = lerp(pz, zone_push_z[zone], t);
  return V();
}
