#include "game/bomber/Bomber.h"

// Held by a grabber, which ends the hold with its release.
QTX_SCRIPT_FILE(bmbr_state_grabbed_lock)

QTX_SELF(timer);
QTX_SELF(flash);
QTX_SELF(flash_light);
QTX_SELF(freeze);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(invincible);
QTX_SELF(invincible_bomb);

QTX_SCRIPT(bmbr_state_grabbed_lock) {
  if (timer == 0) {
    flash = 0.0;
    flash_light = 0.0;
    freeze = 0.0;
    can_walk = 0.0;
    can_bomb = 0.0;
    can_ground = 0.0;
    can_interact = 0.0;
    bmbr_set_sprite(int64_t{12});
    invincible = -1.0;
    invincible_bomb = 0.0;
  }
  return V();
}
