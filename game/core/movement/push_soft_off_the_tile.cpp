#include "game/core/Movement.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/render/Render.h"

QTX_SCRIPT_FILE(push_soft_off_the_tile)
QTX_SELF(gx);
QTX_SELF(gy);

// Launches the soft block on tile (argument0, argument1) with launch script
// argument3 in direction argument2 (negative: a drawn one) as a flying soft
// block; a block dying there or sliding there is settled first.
QTX_SCRIPT(push_soft_off_the_tile) {
  V tx = arg(0), ty = arg(1), dir = arg(2), launch = arg(3);
  if (!is_soft_on_spot(tx, ty)) return V();
  bool found = false;
  V c = collision_point(tx * 16 + 8, ty * 16 + 8, obj_dying_soft, false, true);
  if (instance_exists(c)) {
    found = true;
    QTX_WITH(c) event_user(15);
  }
  if (instance_exists(collision_rectangle(tx * 16, ty * 16, tx * 16 + 16, ty * 16 + 16, obj_kicked_soft, false, true))) {
    QTX_WITH(obj_kicked_soft) {
      if (gx == tx && gy == ty) event_user(15);
    }
  }
  if (found && !is_soft_on_spot(tx, ty)) return V();
  QTX_WITH(instance_create_guo(tx * 16, ty * 16, obj_grabbed_soft)) {
    script_execute(launch, dir < 0 ? dirandom_range(0, 3) : dir);
  }
  return V();
}
