#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

QTX_SCRIPT_FILE(explosion_wing_create)
QTX_SELF(dir);
QTX_SELF(player);
QTX_SELF(pr_pene);
QTX_SELF(pr_cherry);
QTX_SELF(still_time);
QTX_SELF(disappear_time);
QTX_SELF(still_delta);
QTX_SELF(fire_range);
QTX_SELF(spread_time);

// One wing of an explosion on its centre tile (clamped into the arena),
// carrying the explosion's properties in direction dir.
QTX_SCRIPT(explosion_wing_create) {
  const V gx = tilesy_gx(arg(0)), gy = tilesy_gy(arg(1));
  const V wing = instance_create_guo(gx * 16, gy * 16, obj_explosion_wing);
  QTX_WITH(wing) {
    dir = arg(2);
    player = arg(3);
    pr_pene = arg(4);
    pr_cherry = arg(5);
    still_time = arg(6);
    disappear_time = arg(7);
    still_delta = arg(8);
    fire_range = arg(9);
    spread_time = arg(10);
  }
  return wing;
}
