#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_hard_reset)
QTX_GLOBAL(tile_map_object2);
QTX_SCRIPT_INDEX(midair_launch_1tilehop_arc);

// Pushes bombers off the tile, destroys its item and bomb, then resets it.
QTX_SCRIPT(tilesy_hard_reset) {
  V gx = arg(0), gy = arg(1);
  if (is_bomber_on_spot(gx, gy)) push_player_off_the_tile(gx, gy, 1, midair_launch_1tilehop_arc_index, 1);
  if (is_item_on_spot(gx, gy)) {
    V item = tile_map_object2[gx][gy];
    if (instance_exists(item)) instance_destroy(item);
  }
  if (is_bomb_on_spot(gx, gy)) {
    V bomb = tile_map_object2[gx][gy];
    if (instance_exists(bomb)) instance_destroy(bomb);
  }
  tilesy_reset(gx, gy);
  return V();
}
