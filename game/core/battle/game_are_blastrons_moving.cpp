#include "game/core/Battle.h"
#include "game/core/Objects.h"

// Whether a bomber is still active or a respawn is pending.
QTX_SCRIPT_FILE(game_are_blastrons_moving)
QTX_SELF(state);
QTX_SCRIPT_INDEX(bmbr_state_filler);

QTX_SCRIPT(game_are_blastrons_moving) {
  if (instance_exists(obj_respawn_anticipation)) return V(true);
  bool moving = false;
  QTX_WITH(obj_bomber) {
    if (state != bmbr_state_filler_index) {
      moving = true;
      break;
    }
  }
  return V(moving);
}
