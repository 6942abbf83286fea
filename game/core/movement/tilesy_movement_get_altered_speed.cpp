#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_get_altered_speed)
QTX_GLOBAL(tile_map_kind0);

// Speed argument2 on the floor of tile (argument0, argument1): halved on
// honey, four fifths on weak honey.
QTX_SCRIPT(tilesy_movement_get_altered_speed) {
  V k = tile_map_kind0[arg(0)][arg(1)];
  if (k == 281) return arg(2) * 0.5;
  if (k == 282) return arg(2) * 0.8;
  return arg(2);
}
