#include "game/bomber/Bomber.h"
#include "game/core/Movement.h"

// A flight through the air; the landing scripts leave the state.
QTX_SCRIPT_FILE(bmbr_state_air)

QTX_SELF(timer);
QTX_SELF(freeze);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(midair_bomber_sprite);
QTX_SELF(midair_land_lag);
QTX_SELF(midair_wrapped);
QTX_SELF(midair_wraps);
QTX_SELF(ko_enforce_timer);

QTX_SCRIPT(bmbr_state_air) {
  if (timer == 0) {
    freeze = 0.0;
    can_walk = 0.0;
    can_bomb = 0.0;
    can_ground = 0.0;
    can_interact = 0.0;
    bmbr_set_sprite(midair_bomber_sprite != -1 ? V(midair_bomber_sprite) : V(int64_t{9}));
  }
  if (ko_enforce_timer > 0) ko_enforce_timer = 10.0;
  if (midair_wrapped) midair_wraps += 1;
  midair_wrapped = false;
  midair_behave();
  if (midair_bomber_sprite != -1)
    bmbr_set_sprite(midair_bomber_sprite);
  else if (midair_land_lag > 0)
    bmbr_set_sprite(int64_t{12});
  return V();
}
