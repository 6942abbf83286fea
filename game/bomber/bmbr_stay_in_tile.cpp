#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"

// Tiles that cannot hold a standing bomber: doors, protrusion blocks and
// clattering boxes on the block layer, the pollen lake on the floor. A
// grounded bomber on one hops one tile toward the nearest tile it may
// enter on the four straight lines.

QTX_SCRIPT_FILE(bmbr_stay_in_tile)
QTX_SELF(can_ground);
QTX_SELF(dir);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_GLOBAL(bmbr_stay_in_tile0_map);
QTX_GLOBAL(bmbr_stay_in_tile1_map);
QTX_SCRIPT_INDEX(bmbr_escape_solid_tile);
QTX_SCRIPT_INDEX(bmbr_escape_solid_tile_opposite_dir);

QTX_FILE_STATEMENTS {
  bmbr_stay_in_tile0_map = ds_map_create();
  ds_map_set(bmbr_stay_in_tile0_map, 271, bmbr_escape_solid_tile_index);
  bmbr_stay_in_tile1_map = ds_map_create();
  ds_map_set(bmbr_stay_in_tile1_map, 5, bmbr_escape_solid_tile_index);
  ds_map_set(bmbr_stay_in_tile1_map, 30, bmbr_escape_solid_tile_opposite_dir_index);
  ds_map_set(bmbr_stay_in_tile1_map, 25, bmbr_escape_solid_tile_index);
}

namespace {

// Searches distances 1 to 9, at each the four directions from the facing
// turned by first_turn; only the tile at that distance counts.
void escape(int first_turn) {
  if (!can_ground) return;
  for (V dist = 1; dist < 10; ++dist) {
    for (V i = 0; i < 4; ++i) {
      const V d = (dir + i + first_turn) % 4;
      V t = array(gx, gy);
      for (V n = 0; n < dist; ++n) t = tneighd(t, d);
      if (accessible_bomber(t[0], t[1])) {
        midair_launch_1tilehop_arc(d);
        return;
      }
    }
  }
}

}  // namespace

QTX_SCRIPT(bmbr_escape_solid_tile) {
  escape(0);
  return V();
}

QTX_SCRIPT(bmbr_escape_solid_tile_opposite_dir) {
  escape(2);
  return V();
}
