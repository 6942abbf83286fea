#include "game/rules/Rules.h"

QTX_SCRIPT_FILE(hud_add_battle_survival_players)

QTX_SCRIPT(hud_add_battle_survival_players) {
  hud_add_players(arg(0), arg(1), hud_kind_survival_team, hud_kind_survival_player);
  return V();
}
