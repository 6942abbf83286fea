#include "game/core/Objects.h"
#include "game/qtx/Script.h"

// A human player's marker: created resting on the HUD, twice as large in
// wide arenas.
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(flight_time);
QTX_SELF(cling_x);
QTX_SELF(cling_y);
QTX_SELF(target);
QTX_SELF(player);
QTX_SELF(scale);
QTX_SELF(cling_scale);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(wide_arena);

QTX_EVENT(obj_player_marker, Create_0) {
  state = 0.0;
  timer = 0.0;
  time = 240.0;
  flight_time = 40.0;
  cling_x = x;
  cling_y = y;
  target = -4.0;
  player = 0.0;
  scale = wide_arena.Exists() && wide_arena ? 2.0 : 1.0;
  cling_scale = scale;
  return V();
}
