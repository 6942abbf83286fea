#include "game/bomber/Bomber.h"

// A dazed bomber: it neither walks nor bombs and shows the stun animation
// until its timer reaches the duration that bmbr_stun gave it.

QTX_SCRIPT_FILE(bmbr_state_stun)
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);

QTX_SCRIPT(bmbr_state_stun) {
  if (timer == 0) {
    can_walk = false;
    can_bomb = false;
    can_ground = true;
    can_interact = true;
    bmbr_set_sprite(8);
  }
  if (timer >= time) {
    bmbr_update_walk_speed();
    bmbr_set_sprite(1);
    bmbr_revert_state();
  }
  return V();
}
