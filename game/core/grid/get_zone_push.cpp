#include "game/core/Easing.h"
#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_zone_push)
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_GLOBAL(zone_push_adapt);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_SELF(prev_zone);
QTX_SELF(push_snapped);
QTX_SELF(push_x);
QTX_SELF(push_y);
QTX_SELF(push_z);
QTX_BUILTIN_VAR(room_height);

namespace {
// One axis of the easing: a push 14 or more away jumps to the target.
V ease_axis(const V& push, const V& target, const V& speed) {
  if (abs(push - target) >= 14) return target;
  return approach(push, target, speed);
}

bool on_passage(const V& gx, const V& gy) {
  return grid_cell_or(tile_map_kind0, gx, gy, 0) == 768 || grid_cell_or(tile_map_kind1, gx, gy, 0) == 768 ||
         grid_cell_or(tile_map_kind2, gx, gy, 0) == 768;
}
}  // namespace

// The caller's push follows the zone under (x, y): locked, it copies the
// zone's push; after a zone change the height follows at once, x and y
// jump only across 14 pixels or more, and the rest eases in, faster as it
// goes, until it locks again.
QTX_SCRIPT(get_zone_push) {
  V x = arg(0), y = arg(1);
  if (y > 2 * V(room_height)) return V();
  V gx, gy;
  grid_zone_tile(x, y, gx, gy);
  V zone = grid_zone(gx, gy);
  if (zone != prev_zone) {
    V prev = prev_zone;
    if (zone_push_z[prev] != zone_push_z[zone]) {
      if (on_passage(gx, gy)) {
        push_x = zone_push_x[prev];
        push_y = zone_push_y[prev];
        push_z = zone_push_z[prev];
        return V();
      }
      if (abs(zone_push_x[prev] - zone_push_x[zone]) >= 14) push_x = zone_push_x[zone];
      if (abs(zone_push_y[prev] - zone_push_y[zone]) >= 14) push_y = zone_push_y[zone];
      push_z = zone_push_z[zone];
    }
    prev_zone = zone;
    push_snapped = 0;
    return V();
  }
  V tx = zone_push_x[zone], ty = zone_push_y[zone], tz = zone_push_z[zone];
  if (push_snapped >= 1) {
    push_x = tx;
    push_y = ty;
    push_z = tz;
    return V();
  }
  V speed = zone_push_adapt * lerp(1, 4, push_snapped);
  push_snapped = min(1, push_snapped + 0.025);
  push_x = ease_axis(push_x, tx, speed);
  push_y = ease_axis(push_y, ty, speed);
  push_z = ease_axis(push_z, tz, speed);
  if (point_distance_3d(push_x, push_y, push_z, tx, ty, tz) <= 0.5) push_snapped = 1;
  return V();
}

// Locks the caller to the zone of the tile; the next get_zone_push there
// copies the zone's push.
QTX_SCRIPT(snap_zone_push) {
  prev_zone = grid_zone(arg(0), arg(1));
  push_snapped = 1;
  return V();
}
