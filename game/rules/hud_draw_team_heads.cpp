#include "game/rules/Rules.h"

// The heads of team t's players, left to right, 16 pixels apart.
QTX_SCRIPT_FILE(hud_draw_team_heads)
QTX_SELF(team_squad);
QTX_SELF(team_squad_n);

QTX_SCRIPT(hud_draw_team_heads) {
  const V x = arg(0), y = arg(1), t = arg(2);
  for (V k = 0; k < team_squad_n[t]; ++k) hud_draw_head(x + 16 * k, y, team_squad[t][k]);
  return V();
}
