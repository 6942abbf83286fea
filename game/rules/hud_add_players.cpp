#include "game/rules/Rules.h"

QTX_GLOBAL(team_battle);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_team);

// Every active player gets the same width, alone or inside its team's
// element: the teams first (0 to 5), then the players without a team, all
// contiguous from x_left; the remainder stays empty at the right.
void hud_add_players(const V& x_left, const V& x_right, int team_kind, int player_kind) {
  const V range = x_right - x_left;
  const bool teams = static_cast<bool>(team_battle);
  V members = array_create(6, 0);
  V players = array();
  V count = 0;
  for (V i = 0; i < 32; ++i) {
    if (!bomber_active[i]) continue;
    players[count] = i;
    count += 1;
    if (teams && bomber_team[i] >= 0) members[bomber_team[i]] += 1;
  }
  if (count == 0) return;
  const V w = floor(range / count);
  V xx = x_left;
  if (teams) {
    for (V t = 0; t < 6; ++t) {
      if (members[t] > 0) {
        hud_add_elem(team_kind, xx, w * members[t], t);
        xx += w * members[t];
      }
    }
  }
  for (V k = 0; k < count; ++k) {
    const V p = players[k];
    if (teams && bomber_team[p] >= 0) continue;
    hud_add_elem(player_kind, xx, w, p);
    xx += w;
  }
}
