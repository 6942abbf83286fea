#include "game/bomber/Bomber.h"
#include "game/core/Passability.h"
#include "game/npc/Npc.h"

QTX_GLOBAL(col_list);
QTX_SELF(can_interact);
QTX_SELF(can_ground);
QTX_SELF(invincible);
QTX_SELF(hp);
QTX_SELF(cosplay);
QTX_SELF(cosplay_original_sheet);
QTX_SELF(cosplay_original_palette);
QTX_SELF(cosplay_original_palette_sheet);
QTX_SELF(cosplay_original_walk_type);
QTX_SELF(sheet);
QTX_SELF(palette);
QTX_SELF(palette_sheet);
QTX_SELF(walk_type);

V col_list_take() {
  V found = array();
  V n = ds_list_size(col_list);
  for (V i = 0; i < n; ++i) found[i] = ds_list_find_value(col_list, i);
  ds_list_clear(col_list);
  return found;
}

void hazard_hit_bomber(const V& b, const V& dmg, const V& healthbars, const V& stun, bool undress) {
  QTX_WITH(b) {
    if (!can_interact || invincible != 0) continue;
    if (dmg < 1024) {
      if (healthbars)
        bmbr_take_damage(-1, dmg, 1);
      else if (stun)
        bmbr_ko_stun(-1);
      else
        bmbr_ko(-1);
      continue;
    }
    if (undress && dmg >= 2048) {
      hp = 1;
      if (cosplay) {
        sheet = cosplay_original_sheet;
        palette = cosplay_original_palette;
        palette_sheet = cosplay_original_palette_sheet;
        walk_type = cosplay_original_walk_type;
        cosplay = false;
      }
    }
    bmbr_ko(-1);
  }
}

void hazard_hit_npc(const V& n) {
  QTX_WITH(n) {
    if (can_ground && invincible == 0) npc_suffer();
  }
}
