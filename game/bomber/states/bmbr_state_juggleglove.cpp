#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// One juggle-glove throw over the bomber; a longer recovery after three
// throws within two seconds; refused under a ceiling.
QTX_SCRIPT_FILE(bmbr_state_juggleglove)

QTX_GLOBAL(snd_disabled);
QTX_SELF(timer);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(input);
QTX_SELF(glove_timing);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);

QTX_SCRIPT(bmbr_state_juggleglove) {
  can_walk = 0.0;
  can_bomb = 0.0;
  if (tilesy_is_ceiling_tile(gx, gy)) {
    if (input >= 0) sfx_play_ex(snd_disabled);
    bmbr_revert_state();
    return V();
  }
  if (timer == 0) {
    bmbr_set_sprite(int64_t{1});
    bmbr_set_sprite(int64_t{26});
    glove_timing = 0.0;
    if (bmbr_get_frequent_throws(2000) >= 3) {
      glove_timing = 10.0;
      bmbr_set_sprite(int64_t{27});
    }
    bmbr_save_throw_position(gx, gy);
    if (is_online_play()) {
      netpro_add(23, net_axcord(gx, gy), net_aycord(gx, gy), dir);
      bmbr_juggle_glove(gx, gy, dir, 1);
    } else {
      bmbr_juggle_glove(gx, gy, dir, 0);
    }
  }
  if (timer >= glove_timing + 4) bmbr_revert_state();
  return V();
}
