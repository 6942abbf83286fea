#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/rules/Rules.h"

// Online, inside every simulated frame of play: the match is over once it
// looked over in three frames net (+1 when over, -2 otherwise, never below
// 0); then, with the bombers at rest, victory or a draw.
QTX_SCRIPT_FILE(rule_battle_survival_post_frame)
QTX_SELF(state);
QTX_SELF(state_init);
QTX_SELF(over_combo);
QTX_SELF(win_animation_all);
QTX_SELF(player);
QTX_SELF(spr);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(game_active);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(online_debug_str);

namespace {

bool looks_over() {
  V standing = 0;
  QTX_WITH(obj_remote_bomber) if (x >= 0 && y >= 0 && spr != 67) standing += 1;
  bool over = !(standing > 1);
  if (team_battle && survival_one_team(obj_remote_bomber, true)) over = true;
  if (instance_exists(obj_respawn_anticipation) || instance_exists(obj_revenge_mover)) over = false;
  return over;
}

void debug_report() {
  V report = "match over condition triggered\n";
  QTX_WITH(obj_remote_bomber) {
    report += "player " + string(player) + (x >= 0 && y >= 0 ? " alive (x: " : " dead (x: ") + string(x) + ", y: " +
              string(y) + ")\n";
  }
  online_debug_str = report;
}

}  // namespace

QTX_SCRIPT(rule_battle_survival_post_frame) {
  if (!is_online_play() || state != 3) return V();
  if (!looks_over()) {
    over_combo = max(over_combo - 2, 0);
    return V();
  }
  over_combo += 1;
  if (over_combo < 3) return V();
  win_animation_all = 1.0;
  debug_report();
  if (!game_are_blastrons_moving()) {
    game_active = 0.0;
    hud_battle_victory_mode();
    game_battle_over_stop();
    bool survivor = false;
    QTX_WITH(obj_remote_bomber) if (x >= 0 && y >= 0 && spr != 4) survivor = true;
    state = survivor ? int64_t{4} : int64_t{6};
    state_init = false;
  }
  over_combo = max(over_combo - 2, 0);
  return V();
}
