#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_activate_anime)
QTX_SELF(anime_state);
QTX_SELF(anime_param);
QTX_SELF(anime_timer);
QTX_SELF(anime_ptimer);
QTX_SELF(anime_time);

// Starts an animation of the running bomb from time 0, replacing any.
QTX_SCRIPT(bomb_activate_anime) {
  anime_state = arg(0);
  anime_param = arg(1);
  anime_timer = 0;
  anime_ptimer = 0;
  anime_time = 1;
  return V();
}
