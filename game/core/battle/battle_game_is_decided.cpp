#include "game/core/Battle.h"
#include "game/core/Objects.h"

// Whether the battle is over: a battle-end marker exists, or a team (or
// one of the first sixteen players) has won enough matches.
QTX_SCRIPT_FILE(battle_game_is_decided)
QTX_GLOBAL(team_battle);
QTX_GLOBAL(team_victory);
QTX_GLOBAL(bomber_victory);
QTX_GLOBAL(battle_match_win);

namespace {
V most(const qtx::Global& wins, int count) {
  V best = wins[0];
  for (V i = 1.0; i < count; ++i) best = max(best, wins[i]);
  return best;
}
}  // namespace

QTX_SCRIPT(battle_game_is_decided) {
  if (instance_exists(obj_battle_end_marker)) return V(true);
  if (team_battle) return V(most(team_victory, 6) >= battle_match_win);
  return V(most(bomber_victory, 16) >= battle_match_win);
}
