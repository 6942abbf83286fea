#include "game/core/Assets.h"
#include "game/render/Render.h"
#include "game/rules/Rules.h"

// One player's 16 x 16 head on the HUD: its face, shaken sideways by the
// shake table, hopping 1 pixel for 15 frames of every 30 while a
// temporary face runs; in health-bar matches the bar at the HUD's row 19.
QTX_SCRIPT_FILE(hud_draw_head)
QTX_SELF(shake_table);
QTX_SELF(hud_player_shake);
QTX_SELF(hud_player_timer);
QTX_SELF(hud_player_mood);
QTX_SELF(hud_head_palette_spr);
QTX_SELF(hud_head_palette);
QTX_SELF(hud_head_base);
QTX_SELF(hud_head_sprite);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(bomber_health);

QTX_SCRIPT(hud_draw_head) {
  const V x = arg(0), y = arg(1), p = arg(2);
  V hy = round(y);
  const V hx = round(x) + ceil(shake_table[floor(hud_player_shake[p])]);
  if (hud_player_timer[p] % 30 >= 15) hy -= 1;
  if (hud_head_palette_spr[p] > 0) shader_set_palette(hud_head_palette_spr[p], hud_head_palette[p] + 2, false);
  if (hud_head_base[p] >= 0)
    draw_sprite(hud_head_sprite[p], hud_head_base[p] + hud_player_mood[p], hx, hy);
  else
    draw_sprite_part_ext(hud_head_sprite[p], 0, 297, 66 + 17 * hud_player_mood[p], 16, 16, hx, hy, 1, 1,
                         16777215, 1);
  shader_reset();
  if (healthbar_mode) draw_sprite(sprite_asset(1081), clamp(ceil(bomber_health[p]), 0, 112), hx, 19);
  return V();
}
