#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

// The item button starts the state of the bomber's special item; the
// action button punches, drills, detonates or pushes; the remote and stop
// buttons act on the bomber's bombs; the hold button with a direction
// taunts.

QTX_SELF(key);
QTX_SELF(keyp);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(invincible);
QTX_SELF(steed);
QTX_SELF(dir);
QTX_SELF(spr);
QTX_SELF(state);
QTX_SELF(frame);
QTX_SELF(sheet);
QTX_SELF(taunt_speed);
QTX_SELF(wet_floor_mode);
QTX_SELF(wet_floor_xs);
QTX_SELF(wet_floor_ys);
QTX_SELF(disease);
QTX_SELF(player);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(push_lock);
QTX_SELF(detonator_bomb_gx);
QTX_SELF(detonator_bomb_gy);
QTX_SELF(pr_shield);
QTX_SELF(pr_bomb_change);
QTX_SELF(pr_rocket);
QTX_SELF(pr_ruse);
QTX_SELF(pr_dash);
QTX_SELF(pr_whip);
QTX_SELF(pr_gun);
QTX_SELF(pr_bomb_conjure);
QTX_SELF(pr_squirt_gun);
QTX_SELF(pr_bomb_punch);
QTX_SELF(pr_drill);
QTX_SELF(pr_detonator);
QTX_SELF(pr_push);
QTX_SELF(pr_heavy);
QTX_SELF(countdown);
QTX_SELF(kicked);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tprop_drillable);
QTX_GLOBAL(bomb_chain_fuse);
QTX_GLOBAL(snd_disabled);
QTX_GLOBAL(col_list);
QTX_GLOBAL(db_sheet2idle);
QTX_GLOBAL(bomberstat_bombpunch);
QTX_GLOBAL(bomberstat_bombdrill);
QTX_GLOBAL(bomberstat_softdrill);
QTX_GLOBAL(bomberstat_push);

QTX_SCRIPT_INDEX(bmbr_state_shield);
QTX_SCRIPT_INDEX(bmbr_state_bomb_change);
QTX_SCRIPT_INDEX(bmbr_state_rocket);
QTX_SCRIPT_INDEX(bmbr_state_dash);
QTX_SCRIPT_INDEX(bmbr_state_whip);
QTX_SCRIPT_INDEX(bmbr_state_gun);
QTX_SCRIPT_INDEX(bmbr_state_bomb_conjure);
QTX_SCRIPT_INDEX(bmbr_state_squirt_gun);
QTX_SCRIPT_INDEX(bmbr_state_detonator);
QTX_SCRIPT_INDEX(bmbr_state_punch);
QTX_SCRIPT_INDEX(bmbr_state_drill);
QTX_SCRIPT_INDEX(bmbr_state_push);
QTX_SCRIPT_INDEX(chara_idle_stop);

bool bomber_pressed(const V& i) { return key[i] && !keyp[i]; }

namespace {

void item_button() {
  if (!(bomber_pressed(8) && can_walk && can_bomb)) return;
  if (pr_shield && steed == 0) bmbr_activate_state(bmbr_state_shield_index);
  if (pr_bomb_change && steed == 0) {
    if (spr != 37)
      bmbr_activate_state(bmbr_state_bomb_change_index);
    else
      bmbr_set_sprite(38);
  } else if (spr == 37) {
    bmbr_set_sprite(38);
  }
  if (pr_rocket && steed == 0) bmbr_activate_state(bmbr_state_rocket_index);
  if (pr_ruse) {
    if (is_online_play())
      netpro_add(24, 0, 0, 0);
    else
      bmbr_ruse();
  }
  if (pr_dash && steed == 0) bmbr_activate_state(bmbr_state_dash_index);
  if (pr_whip && steed == 0) bmbr_activate_state(bmbr_state_whip_index);
  if (pr_gun && steed == 0) bmbr_activate_state(bmbr_state_gun_index);
  if (pr_bomb_conjure) {
    if (is_online_play()) bmbr_net_recalculate_available_bombs();
    bmbr_activate_state(bmbr_state_bomb_conjure_index);
  }
  if (pr_squirt_gun && steed == 0) bmbr_activate_state(bmbr_state_squirt_gun_index);
}

// The direction of an action and its target tile: the one held
// direction, else the facing.
V action_dir() {
  if (key[0] + key[1] + key[2] + key[3] == 1)
    for (V i = 0; i < 4; ++i)
      if (key[i]) return i;
  return dir;
}

V action_tile(const V& d) {
  const V dx = d == 1 ? 1 : (d == 3 ? -1 : 0);
  const V dy = d == 0 ? 1 : (d == 2 ? -1 : 0);
  return tneigh(array(gx, gy), dx, dy);
}

void start_punch_or_drill(const V& d, bool punch) {
  dir = d;
  if (punch) {
    bomberstat_bombpunch[player] += 1;
    bmbr_activate_state(bmbr_state_punch_index);
  } else {
    bomberstat_bombdrill[player] += 1;
    bmbr_activate_state(bmbr_state_drill_index);
  }
}

void drill_soft_block(const V& d, const V& t) {
  const V k2 = tile_map_kind2[t[0]][t[1]];
  if (k2 != 513 && (ds_map_exists(tprop_drillable, tile_map_kind1[t[0]][t[1]]) || ds_map_exists(tprop_drillable, k2)) &&
      pr_drill) {
    dir = d;
    bomberstat_softdrill[player] += 1;
    bmbr_activate_state(bmbr_state_drill_index);
  }
}

// A push needs another bomber on the spot, on the floor and vulnerable;
// online it looks for the remote players' bombers.
void push_action(bool online) {
  if (!(push_lock == 0 && pr_push)) return;
  ds_list_clear(col_list);
  if (online)
    collision_rectangle_list(x + 4, y + 4, x + 12, y + 12, obj_remote_bomber, false, true, col_list, false);
  else
    collision_point_list(x + 8, y + 8, obj_bomber, false, true, col_list, false);
  bool found = false;
  for (V k = 0; k < ds_list_size(col_list) && !found; ++k) {
    const V b = ds_list_find_value(col_list, k);
    found = dot(b, can_ground) && dot(b, can_interact) && dot(b, invincible) == 0 && (!online || dot(b, player) != player);
  }
  ds_list_clear(col_list);
  if (found) {
    bomberstat_push[player] += 1;
    bmbr_activate_state(bmbr_state_push_index);
  }
}

void action_offline() {
  const V d = action_dir();
  const V t = action_tile(d);
  if (tile_map_kind2[t[0]][t[1]] == 512 && tile_map_kind0[t[0]][t[1]] != 279) {
    const V b = tile_map_object2[t[0]][t[1]];
    if (tilesy_is_ceiling_tile(t[0], t[1])) {
      if (bomber_pressed(7) && (pr_detonator > 0 || pr_bomb_punch || pr_drill)) sfx_play_ex(snd_disabled);
    } else if (dot(b, countdown) > bomb_chain_fuse && dot(b, kicked) != (dir + 2) % 4) {
      if (pr_detonator > 0 && instance_exists(b) && dot(b, object_index) == obj_bomb && !dot(b, pr_heavy)) {
        detonator_bomb_gx = t[0];
        detonator_bomb_gy = t[1];
        dir = d;
        bmbr_activate_state(bmbr_state_detonator_index);
      } else if (pr_bomb_punch) {
        start_punch_or_drill(d, true);
      } else if (pr_drill) {
        start_punch_or_drill(d, false);
      }
    }
  }
  drill_soft_block(d, t);
  push_action(false);
}

void action_online() {
  const V d = action_dir();
  const V t = action_tile(d);
  if (is_online_punchable_bomb_on_spot(t[0], t[1]) && !tilesy_is_ceiling_tile(t[0], t[1])) {
    if (pr_bomb_punch)
      start_punch_or_drill(d, true);
    else if (pr_drill)
      start_punch_or_drill(d, false);
  }
  drill_soft_block(d, t);
  push_action(true);
}

void taunts() {
  if (!(key[9] && state < 0 && can_walk && can_bomb)) return;
  const bool taunting = spr >= 62 && spr <= 65;
  bool allow = false, fresh = true;
  if (wet_floor_mode) {
    allow = spr == 1 || spr == 2 || taunting;
    if (taunting && (abs(wet_floor_xs) >= 0.5 || abs(wet_floor_ys) >= 0.5)) fresh = false;
  } else {
    allow = spr == 1 || taunting;
  }
  if (disease[10]) allow = false;
  if (!allow) return;
  const V old = spr;
  bool picked = false;
  if (bomber_pressed(2) && (fresh || spr == 62)) {
    if (steed == 0 && ds_map_find_value(db_sheet2idle, sheet) == chara_idle_stop_index) frame = 0;
    bmbr_set_sprite(62);
    picked = true;
  }
  if (bomber_pressed(1) && (fresh || spr == 63)) {
    bmbr_set_sprite(63);
    if (steed == 0) frame = 0;
    picked = true;
  }
  if (bomber_pressed(0) && (fresh || spr == 64)) {
    bmbr_set_sprite(64);
    picked = true;
  }
  if (bomber_pressed(3) && (fresh || spr == 65)) {
    bmbr_set_sprite(65);
    picked = true;
  }
  if (picked) taunt_speed = spr != old ? V(1) : min(taunt_speed + 0.5, 4);
}

}  // namespace

void bomber_buttons(const BomberStep&) {
  item_button();
  const bool online = static_cast<bool>(is_online_play());
  if (key[7] && can_walk && can_bomb && steed == 0) {
    if (!online)
      action_offline();
    else if (!key[8])
      action_online();
  }
  if (bomber_pressed(6) && !key[7]) {
    if (online)
      netpro_add(26, 0, 0, 0);
    else
      bmbr_remocon();
  }
  if (bomber_pressed(10)) {
    if (online) {
      netpro_add(28, 0, 0, 0);
      bmbr_stop_kicked_bombs(1);
    } else {
      bmbr_stop_kicked_bombs(0);
    }
  }
  taunts();
}
