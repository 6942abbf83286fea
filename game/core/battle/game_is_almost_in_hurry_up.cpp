#include "game/core/Battle.h"
#include "game/core/Objects.h"

// Whether hurry-up is at most margin seconds away.
QTX_SCRIPT_FILE(game_is_almost_in_hurry_up)
QTX_SELF(time_countdown);
QTX_SELF(time_countdown_seconds);
QTX_SELF(time_countdown_hurry_start);

QTX_SCRIPT(game_is_almost_in_hurry_up) {
  V margin = arg(0);
  bool almost = false;
  QTX_WITH(obj_control) {
    if (time_countdown && time_countdown_seconds <= time_countdown_hurry_start + margin) {
      almost = true;
      break;
    }
  }
  return V(almost);
}
