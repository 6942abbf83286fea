#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Random.h"

// Conjures the bombs in front of the bomber in its entry run and leaves.
QTX_SCRIPT_FILE(bmbr_state_bomb_conjure)

QTX_SELF(timer);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);

QTX_SCRIPT(bmbr_state_bomb_conjure) {
  if (timer != 0) return V();
  if (is_online_play())
    bmbr_bomb_conjure(gx, gy, dir, 1);
  else
    bmbr_bomb_conjure(gx, gy, dir);
  bmbr_revert_state();
  return V();
}
