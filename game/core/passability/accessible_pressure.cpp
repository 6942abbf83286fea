#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_pressure)
QTX_GLOBAL(tprop_solid2pressure);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);

// A tile a hurry-up pressure block may fall on, within the room: not onto
// a standing block (or pit) of a plain floor whose object layer is empty,
// nor where another falling block is.
QTX_SCRIPT(accessible_pressure) {
  V tx = clamp(round(arg(0)), 0, floor(room_width / 16) - 1);
  V ty = clamp(round(arg(1)), 0, floor(room_height / 16) - 1);
  if (explodible_layers(tprop_solid2pressure, tx, ty, 3)) return V(false);
  V k0 = tile_map_kind0[tx][ty], k1 = tile_map_kind1[tx][ty], k2 = tile_map_kind2[tx][ty];
  if ((k0 == 0 || k0 == 768 || k0 == 273) && (k1 == 1 || k1 == 14 || k1 == 26 || k1 == 45 || k1 == 31) && k2 == 0)
    return V(false);
  return V(!collision_point(tx * 16 + 8, ty * 16 + 8, obj_pressure_fall, false, true));
}
