#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"

// The respawn reset of a knocked-out bomber: on its tile, visible,
// protected, in the revenge-respawn state with the revenge health; its HUD
// head no longer knocked out.
QTX_SCRIPT_FILE(bmbr_reset_me)

QTX_GLOBAL(battle_revenge_bomber);
QTX_GLOBAL(player_auto_respawn);
QTX_SELF(z);
QTX_SELF(invincible);
QTX_SELF(dir);
QTX_SELF(steed);
QTX_SELF(can_interact);
QTX_SELF(can_ground);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(disease_countdown);
QTX_SELF(player);
QTX_SELF(hud_player_mood);
QTX_SELF(hud_player_ko);
QTX_SELF(hud_player_timer);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(object_index);
QTX_SCRIPT_INDEX(bmbr_state_revenge_respawn);

QTX_SCRIPT(bmbr_reset_me) {
  const V revenge = battle_revenge_bomber;
  const V auto_respawn = player_auto_respawn;
  if (object_index == obj_bomber) {
    x = round(x / 16) * 16;
    y = round(y / 16) * 16;
  }
  z = 0.0;
  visible = true;
  invincible = 180.0;
  dir = 0.0;
  steed = int64_t{0};
  bmbr_spriteset_normal();
  bmbr_revert_state();
  can_interact = 1.0;
  can_ground = 1.0;
  can_walk = 0.0;
  can_bomb = 0.0;
  state = bmbr_state_revenge_respawn_index;
  timer = 0.0;
  ptimer = 0.0;
  bmbr_set_sprite(int64_t{51});
  bmbr_revenge_reset_health();
  disease_countdown = min(disease_countdown, 1);
  const V p = player;
  QTX_WITH(obj_hud) {
    if (hud_player_mood[p] == 1) {
      if (revenge >= 2 || auto_respawn > 0) hud_player_ko[p] = false;
      hud_player_mood[p] = 0;
      hud_player_timer[p] = -1;
    }
  }
  if (object_index == obj_bomber && is_online_play()) netpro_add(7, 0, 0, 0);
  bmbr_update_walk_speed();
  sidepanel_refresh();
  return V();
}
