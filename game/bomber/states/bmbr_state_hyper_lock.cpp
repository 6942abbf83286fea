#include "game/bomber/Bomber.h"
#include "game/core/Easing.h"
#include "game/core/Movement.h"

// Frozen by the hyper rule for 300 frames, walked onto its tile, then
// hopped one tile onward.
QTX_SCRIPT_FILE(bmbr_state_hyper_lock)

QTX_SELF(timer);
QTX_SELF(freeze);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(invincible);
QTX_SELF(invincible_bomb);
QTX_SELF(walk_speed);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_SCRIPT(bmbr_state_hyper_lock) {
  if (timer == 0) {
    freeze = 0.0;
    can_walk = 0.0;
    can_bomb = 0.0;
    can_ground = 0.0;
    can_interact = 0.0;
    bmbr_set_sprite(int64_t{2});
    invincible = -1.0;
    invincible_bomb = 0.0;
  }
  if (x == 16 * gx && y == 16 * gy) {
    dir = 0.0;
    bmbr_set_sprite(int64_t{1});
  } else {
    bmbr_set_sprite(int64_t{2});
    x = approach(x, 16 * gx, walk_speed);
    y = approach(y, 16 * gy, walk_speed);
  }
  if (timer >= 300) {
    invincible = 30.0;
    bmbr_revert_state();
    can_ground = 1.0;
    can_interact = 1.0;
    midair_launch_1tilehop_arc(dir);
  }
  return V();
}
