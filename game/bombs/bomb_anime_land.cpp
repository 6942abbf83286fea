#include "game/bombs/Bombs.h"
#include "game/core/Easing.h"

QTX_SCRIPT_FILE(bomb_anime_land)
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_bomb_animation);
QTX_GLOBAL(fxquality);
QTX_SELF(anime_state);
QTX_SELF(anime_timer);
QTX_SELF(anime_time);
QTX_SELF(pr_pile);
QTX_SELF(pr_bubble);
QTX_SELF(pr_rubber);
QTX_SELF(shx);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);

// A landed bomb wobbles (pile, bubble and rubber bombs) or dips.
QTX_SCRIPT(bomb_anime_land) {
  anime_time = 4.0;
  if (nes_mode || ds_map_find_value(gfx_aesthetic_bomb_animation, gfx_aesthetic) == 0 || !fxquality) {
    anime_state = -1;
    return V();
  }
  if (pr_pile || pr_bubble || pr_rubber) {
    anime_time = 24.0;
    const V t = min(1, anime_timer / anime_time);
    const V e = ease_inout_sine(-1, 0, t);
    const V w = lengthdir_y(e, 720 * t);
    shx = 0;
    shy = w * 2;
    scy = 1 - w * 0.5;
    scx = 1 + w * 0.75;
    if (anime_timer >= anime_time) anime_state = -1;
    return V();
  }
  V f = anime_timer + 2;
  if (f >= 3) f = 6 - f;
  shx = 0;
  shy = f;
  if (anime_timer >= anime_time) anime_state = -1;
  return V();
}
