#include "game/bomber/Bomber.h"
#include "game/menus/Menus.h"

// The lighter knock-out: stunned for 135 frames, then 50 frames protected;
// with health bars the revenge health comes back.
QTX_SCRIPT_FILE(bmbr_state_ko_stun)

QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(healthbar_revenge);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(invincible);
QTX_SELF(healthbar);

QTX_SCRIPT(bmbr_state_ko_stun) {
  if (timer == 0) {
    can_walk = 0.0;
    can_bomb = 0.0;
    can_ground = 1.0;
    can_interact = 1.0;
    bmbr_set_sprite(int64_t{8});
    time = 135.0;
  }
  if (timer >= time) {
    invincible = 50.0;
    if (healthbar_mode) {
      healthbar = healthbar_revenge;
      bmbr_gain_health(0);
    }
    bmbr_set_sprite(int64_t{1});
    bmbr_revert_state();
    sidepanel_refresh();
  }
  return V();
}
