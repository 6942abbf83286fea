#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// The standing players win: a neutral face (or a temporary one that ran
// out) turns happy for good; a temporary face still running keeps showing
// and turns happy when it ends.
QTX_SCRIPT_FILE(hud_battle_victory_mode)
QTX_SELF(hud_player_ko);
QTX_SELF(hud_player_mood);
QTX_SELF(hud_player_timer);
QTX_SELF(hud_player_won);

QTX_SCRIPT(hud_battle_victory_mode) {
  QTX_WITH(obj_hud) {
    for (V i = 0; i < 32; ++i) {
      if (hud_player_ko[i] || hud_player_mood[i] == 1) continue;
      if (hud_player_mood[i] == 0 || hud_player_timer[i] <= 0) {
        hud_player_mood[i] = 2;
        hud_player_timer[i] = -1;
      }
      hud_player_won[i] = true;
    }
  }
  return V();
}
