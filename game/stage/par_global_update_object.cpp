#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/stage/Stage.h"

// The parent of every member of the update queue: the simulation step runs
// user event p of each member whose ev_priority[p] is 0 or more, lowest
// priority first, with dt set from timer_delta.
QTX_SELF(push_on_grid);
QTX_SELF(ev_priority);
QTX_SELF(dt);
QTX_SELF(on_grid);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_SCRIPT_INDEX(push_on_grid_by_tiles);

QTX_EVENT(par_global_update_object, Create_0) {
  event_inherited();
  push_on_grid = method(self(), push_on_grid_by_tiles_index);
  ev_priority[0] = -1;
  ev_priority[1] = -1;
  ev_priority[2] = -1;
  dt = 0;
  on_grid = 1;
  gx = tilesy_x(x);
  gy = tilesy_y(y);
  return V();
}
