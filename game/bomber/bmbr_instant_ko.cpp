#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"

// A knock-out that nothing spares: hit points, health, invincibility and a
// disguise go first, and over a pit the mount goes with the bomber.

QTX_SCRIPT_FILE(bmbr_instant_ko)
QTX_SELF(state);
QTX_SELF(hp);
QTX_SELF(healthbar);
QTX_SELF(invincible);
QTX_SELF(cosplay);
QTX_SELF(cosplay_original_sheet);
QTX_SELF(cosplay_original_palette);
QTX_SELF(cosplay_original_palette_sheet);
QTX_SELF(cosplay_original_walk_type);
QTX_SELF(sheet);
QTX_SELF(palette);
QTX_SELF(palette_sheet);
QTX_SELF(walk_type);
QTX_SELF(steed);
QTX_SELF(z);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(tile_map_kind1);
QTX_SCRIPT_INDEX(bmbr_state_ko);

QTX_SCRIPT(bmbr_instant_ko) {
  const V attacker = arg(0);
  if (state == bmbr_state_ko_index) return V();
  hp = 0;
  healthbar = 0;
  invincible = 0;
  if (is_online_play()) netpro_add(13, 1024, 0, 0);
  if (cosplay) {
    cosplay = 0;
    sheet = cosplay_original_sheet;
    palette = cosplay_original_palette;
    palette_sheet = cosplay_original_palette_sheet;
    walk_type = cosplay_original_walk_type;
    bmbr_lose_hyper_king(tilesy_get_damage_dir(gx, gy, (dir + 2) % 4), 4);
    if (is_online_play()) netpro_add(14, 1, 0, 0);
  }
  const V k1 = tile_map_kind1[gx][gy];
  const bool pit = k1 == 26 || k1 == 45 || k1 == 34 ||
                   instance_exists(collision_point(x + 8, y + 8, obj_bomber_catcher_void, false, true));
  if (pit) {
    steed = 0;
    bmbr_ko(attacker);
    return V();
  }
  bmbr_ko(attacker);
  for (int again = 0; again < 2; ++again) {
    if (state == bmbr_state_ko_index) break;
    z = 0;
    invincible = 0;
    bmbr_ko(attacker);
  }
  return V();
}
