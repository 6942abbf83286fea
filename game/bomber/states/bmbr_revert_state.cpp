#include "game/bomber/Bomber.h"

// Leaves the current state for no state: the walking flags come back, and
// the state's end script (if any) runs once state is already -1.
QTX_SCRIPT_FILE(bmbr_revert_state)

QTX_GLOBAL(bmbr_end_state_map);
QTX_SELF(state);
QTX_SELF(stand_sprite);
QTX_SELF(walk_sprite);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(wet_floor_stopped);

QTX_SCRIPT(bmbr_revert_state) {
  V end_script = ds_map_find_value(bmbr_end_state_map, state);
  stand_sprite = int64_t{1};
  walk_sprite = int64_t{2};
  state = -1.0;
  can_walk = 1.0;
  can_bomb = 1.0;
  wet_floor_stopped = false;
  if (is_callable(end_script)) script_execute(end_script);
  return V();
}
