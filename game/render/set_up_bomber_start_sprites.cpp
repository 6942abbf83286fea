#include <initializer_list>

#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "game/render/Render.h"

// Every bomber's pose and facing for the opening of a round; online every
// client continues from the same random state.
QTX_SCRIPT_FILE(set_up_bomber_start_sprites)
QTX_SELF(sheet);
QTX_SELF(steed);
QTX_SELF(dir);
QTX_SELF(frame);
QTX_SELF(invincible);
QTX_SELF(start_seed);
QTX_GLOBAL(is_online_mode);
QTX_GLOBAL(db_sheet2dirstart);
QTX_GLOBAL(db_sheet2noidlestart);

QTX_SCRIPT(set_up_bomber_start_sprites) {
  const bool roulette = static_cast<bool>(arg(0));
  V dirstart = db_sheet2dirstart, noidle = db_sheet2noidlestart;
  if (is_online_mode) {
    random_set_seed(V(dot(obj_online, start_seed))[2]);
    for (int object : {obj_bomber, obj_remote_bomber}) {
      QTX_WITH(object) {
        if (ds_map_exists(dirstart, sheet)) dir = ds_map_find_value(dirstart, sheet);
        bmbr_set_sprite(roulette ? 63 : 3);
        invincible = 0;
        frame = 0;
      }
    }
    return V();
  }
  QTX_WITH(obj_bomber) {
    frame = 0;
    const bool on_foot = steed == 0;
    if (ds_map_exists(dirstart, sheet) && on_foot) dir = ds_map_find_value(dirstart, sheet);
    if (ds_map_exists(noidle, sheet) && on_foot) {
      bmbr_set_sprite(1);
    } else {
      bmbr_set_sprite(3);
      frame = 256;
    }
    invincible = 0;
  }
  return V();
}
