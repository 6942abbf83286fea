#include "game/bomber/Bomber.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(push_player_off_the_tile_lerp)
QTX_SELF(gx);
QTX_SELF(gy);

// Every bomber on tile (argument0, argument1) jumps to the nearest safe
// tile, hurt when argument2 is true.
QTX_SCRIPT(push_player_off_the_tile_lerp) {
  V tx = arg(0), ty = arg(1), violence = arg(2);
  QTX_WITH(obj_bomber) {
    if (gx == tx && gy == ty) bmbr_lerp_to_nearest_safe_tile(violence);
  }
  return V();
}
