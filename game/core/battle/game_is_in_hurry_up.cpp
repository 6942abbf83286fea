#include "game/core/Battle.h"
#include "game/core/Objects.h"

// Whether the match clock has reached hurry-up (never in the royale rule).
QTX_SCRIPT_FILE(game_is_in_hurry_up)
QTX_SELF(time_countdown);
QTX_SELF(time_countdown_seconds);
QTX_SELF(time_countdown_hurry_start);
QTX_GLOBAL(game_rule);
QTX_SCRIPT_INDEX(rule_battle_royale);

QTX_SCRIPT(game_is_in_hurry_up) {
  if (game_rule == rule_battle_royale_index) return V(false);
  bool hurry = false;
  QTX_WITH(obj_control) {
    if (time_countdown && time_countdown_seconds <= time_countdown_hurry_start) {
      hurry = true;
      break;
    }
  }
  return V(hurry);
}
