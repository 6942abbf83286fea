#include "game/bombs/Bombs.h"
#include "game/core/Easing.h"

QTX_SCRIPT_FILE(bomb_anime_blowdemerge)
QTX_SELF(anime_state);
QTX_SELF(anime_timer);
QTX_SELF(anime_time);
QTX_SELF(scx);
QTX_SELF(scy);
QTX_SELF(shcx);
QTX_SELF(shcy);

// A bomb split off a blow bomb grows from nothing with its shadow.
QTX_SCRIPT(bomb_anime_blowdemerge) {
  anime_time = 8.0;
  const V t = min(1, anime_timer / anime_time);
  scx = ease_out_sine(0, 1, t);
  scy = ease_out_sine(0, 1, t);
  shcx = scx;
  shcy = scy;
  if (anime_timer >= anime_time) anime_state = -1;
  return V();
}
