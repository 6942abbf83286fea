#include <initializer_list>

#include "game/core/Battle.h"
#include "game/core/Objects.h"

// Input and AI of the simulated kinds: user event 4 over the bombers, the revenge
// carts, the remote bombers and the other simulated objects, in that order.
QTX_SCRIPT_FILE(game_update_frame_ex_begin_step)

QTX_SCRIPT(game_update_frame_ex_begin_step) {
  for (int kind : {obj_bomber, obj_revenge_cart, obj_remote_bomber, par_simulated_object}) {
    QTX_WITH(kind) event_user(4);
  }
  return V();
}
