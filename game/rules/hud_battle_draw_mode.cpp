#include "game/core/Objects.h"
#include "game/rules/Rules.h"

// Nobody won: every face goes down.
QTX_SCRIPT_FILE(hud_battle_draw_mode)
QTX_SELF(hud_player_ko);
QTX_SELF(hud_player_mood);

QTX_SCRIPT(hud_battle_draw_mode) {
  QTX_WITH(obj_hud) {
    for (V i = 0; i < 32; ++i) {
      if (hud_player_mood[i] == 1) continue;
      hud_player_mood[i] = 1;
      hud_player_ko[i] = true;
    }
  }
  return V();
}
