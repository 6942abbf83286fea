#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_tile_marble_bomb_compatible)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_SELF(pr_heavy);

// A bomb that is not heavy, reserved online or on the object layer, off a
// conveyor floor.
QTX_SCRIPT(is_tile_marble_bomb_compatible) {
  const V &tx = arg(0), &ty = arg(1);
  if (tile_map_kind0[tx][ty] == 256) return V(false);
  V o = tile_online_block_object[tx][ty];
  if (tile_online_block[tx][ty] == 512 && instance_exists(o) && o > 0 && !dot(o, pr_heavy)) return V(true);
  o = tile_map_object2[tx][ty];
  if (tile_map_kind2[tx][ty] != 512) return V(false);
  return V(instance_exists(o) && o > 0 && !dot(o, pr_heavy));
}
