#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Random.h"
#include "game/items/FieldItems.h"
#include "game/online/Online.h"

// The gun: drawn, one shot at frame 8, put away at frame 24 when its reload
// starts; refused while the reload runs.
QTX_SCRIPT_FILE(bmbr_state_gun)

QTX_SELF(timer);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(dir);
QTX_SELF(coverup_mechanism_id);

QTX_SCRIPT(bmbr_state_gun) {
  can_walk = 0.0;
  can_bomb = 0.0;
  if (timer == 0) {
    if (reload_is_active("gun")) {
      bmbr_revert_state();
      return V();
    }
    bmbr_set_sprite(int64_t{43});
  }
  if (timer == 8) {
    bmbr_set_sprite(int64_t{44});
    bmbr_gun_fire(dir, coverup_mechanism_id);
    if (is_online_play()) netpro_add(101, dir, coverup_mechanism_id, V());
    coverup_mechanism_id += 1;
  }
  if (timer == 24) {
    reload_activate("gun", 300, 7);
    bmbr_set_sprite(int64_t{1});
    bmbr_revert_state();
  }
  return V();
}
