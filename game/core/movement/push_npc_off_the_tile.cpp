#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"

QTX_SCRIPT_FILE(push_npc_off_the_tile)
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(midair_last_dir);

// Launches every grounded, interacting NPC on tile (argument0, argument1)
// with launch script argument3 in direction argument2 (negative: its last
// direction, or a drawn one), in instance order.
QTX_SCRIPT(push_npc_off_the_tile) {
  V dir = arg(2);
  QTX_WITH(obj_npc) {
    if (!(can_ground && can_interact && gx == arg(0) && gy == arg(1))) continue;
    V d = dir;
    if (dir < 0) d = midair_last_dir >= 0 ? V(midair_last_dir) : dirandom_range(0, 3);
    script_execute(arg(3), d);
  }
  return V();
}
