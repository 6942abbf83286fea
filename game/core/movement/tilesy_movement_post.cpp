#include "game/core/Movement.h"

QTX_SCRIPT_FILE(tilesy_movement_post)
QTX_GLOBAL(tile_map_kind0);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(og_gx);
QTX_SELF(og_gy);
QTX_SELF(last_gx);
QTX_SELF(last_gy);

// Closes the movement step: through a passage and re-tiled; true when the
// mover stands on another tile than at the opening (last_gx, last_gy then
// hold the tile it left). Leaving a conveyor rounds the position the way
// the mover went.
QTX_SCRIPT(tilesy_movement_post) {
  move_object_wrap_n_zones();
  movement_retile();
  if (gx == og_gx && gy == og_gy) return V(false);
  last_gx = og_gx;
  last_gy = og_gy;
  if (tile_map_kind0[last_gx][last_gy] == 256 && tile_map_kind0[gx][gy] != 256) {
    if (last_gx < gx) x = ceil(x);
    if (last_gx > gx) x = floor(x);
    if (last_gy < gy) y = ceil(y);
    if (last_gy > gy) y = floor(y);
  }
  return V(true);
}
