#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_anime_plant)
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(gfx_aesthetic);
QTX_GLOBAL(gfx_aesthetic_bomb_animation);
QTX_SELF(anime_state);
QTX_SELF(anime_timer);
QTX_SELF(anime_time);
QTX_SELF(pr_trace);
QTX_SELF(pr_rc);
QTX_SELF(shx);
QTX_SELF(shy);
QTX_SELF(scx);
QTX_SELF(scy);

// A placed bomb rises stretched tall, then sinks squashed wide, over one
// sine period.
QTX_SCRIPT(bomb_anime_plant) {
  anime_time = 12.0;
  if (nes_mode || ds_map_find_value(gfx_aesthetic_bomb_animation, gfx_aesthetic) == 0 || pr_trace || pr_rc) {
    anime_state = -1;
    return V();
  }
  anime_time = 14.0;
  const V t = min(1, anime_timer / anime_time);
  const V w = lengthdir_y(1, 360 * t);
  shx = 0;
  shy = w;
  scy = 1 - w * 0.25;
  scx = 1 + w * 0.25;
  if (anime_timer >= anime_time) anime_state = -1;
  return V();
}
