#include "game/bomber/Bomber.h"

// Held by the beach avenger until it knocks the bomber out.
QTX_SCRIPT_FILE(bmbr_state_beach_avenger)

QTX_SELF(timer);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);

QTX_SCRIPT(bmbr_state_beach_avenger) {
  if (timer == 0) {
    can_walk = 0.0;
    can_bomb = 0.0;
    can_interact = 0.0;
    can_ground = 0.0;
    bmbr_set_sprite(int64_t{7});
  }
  return V();
}
