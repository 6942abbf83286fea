#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// Every active player but the winner (or the winning team) goes down; in
// a team battle without a winner nobody changes.
QTX_SCRIPT_FILE(hud_battle_disable_losers_mode)
QTX_SELF(hud_player_ko);
QTX_SELF(hud_player_mood);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_team);

QTX_SCRIPT(hud_battle_disable_losers_mode) {
  const V teams = team_battle, winner = battle_winner;
  QTX_WITH(obj_hud) {
    for (V i = 0; i < 32; ++i) {
      if (!bomber_active[i]) continue;
      if (!teams) {
        if (winner == i) continue;
      } else if (winner < 0 || bomber_team[i] == bomber_team[winner]) {
        continue;
      }
      if (hud_player_mood[i] == 1) continue;
      hud_player_mood[i] = 1;
      hud_player_ko[i] = true;
    }
  }
  return V();
}
