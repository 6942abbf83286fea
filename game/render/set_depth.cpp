#include "game/core/Grid.h"
#include "game/render/Render.h"

// The drawing depth of the caller from where it stands: the zone's base
// depth plus an offset, or with an offset of -8 or less sorted by its
// vertical position. Far below the room the last depth is kept.
QTX_SCRIPT_FILE(set_depth)
QTX_SELF(__depth);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(zone_base_depth);

QTX_SCRIPT(set_depth) {
  V x = arg(0), y = arg(1), offset = arg(2);
  if (offset <= -8) return get_dynamic_depth(x, y);
  if (y > 2 * room_height) return __depth;
  V gx = round(clamp(x, 0, room_width - 16) * 0.0625);
  V gy = round(clamp(y, 0, room_height - 16) * 0.0625);
  // A tile beyond the zone grid (a room larger than the grid was laid out
  // for) counts as the static ground.
  V column = gx < array_length(tile_map_zone) ? V(tile_map_zone[gx]) : V();
  V z = is_array(column) && gy < array_length(column) ? column[gy] : V(0);
  __depth = round(zone_base_depth[z] + offset);
  depth = __depth;
  return __depth;
}
