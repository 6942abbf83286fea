#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// The item button held for 30 frames disguises the bomber as a bomb;
// released earlier, the change is called off.
QTX_SCRIPT_FILE(bmbr_state_bomb_change)

QTX_SELF(timer);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(key);

QTX_SCRIPT(bmbr_state_bomb_change) {
  can_walk = 0.0;
  can_bomb = 0.0;
  if (timer == 0) bmbr_set_sprite(int64_t{36});
  if (timer < 30) {
    if (!key[8]) {
      bmbr_set_sprite(int64_t{1});
      bmbr_revert_state();
    }
    return V();
  }
  bmbr_bomb_change();
  if (is_online_play()) netpro_add(25, 0, 0, 0);
  bmbr_revert_state();
  return V();
}
