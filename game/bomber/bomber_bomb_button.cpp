#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// The bomb button: a bomb on the bomber's tile (at once offline; online a
// local prediction and procedure 20, which places it on every peer), the
// line bomb, the gloves and the marble; and the disease that places bombs
// by itself.

QTX_SELF(can_bomb);
QTX_SELF(can_walk);
QTX_SELF(can_interact);
QTX_SELF(pr_bombs);
QTX_SELF(pr_max_bombs);
QTX_SELF(pr_fireproof);
QTX_SELF(pr_line_bomb);
QTX_SELF(pr_power_glove);
QTX_SELF(pr_juggle_glove);
QTX_SELF(pr_marble);
QTX_SELF(steed);
QTX_SELF(invincible);
QTX_SELF(invincible_bomb);
QTX_SELF(disease);
QTX_SELF(disease_countdown);
QTX_SELF(glove_lock_countdown);
QTX_SELF(guy_carry);
QTX_SELF(bomb_carry);
QTX_SELF(merger_bomber);
QTX_SELF(last_gx);
QTX_SELF(last_gy);
QTX_SELF(player);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(push_immunity_point);
QTX_SELF(tx);
QTX_SELF(ty);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(object_index);

QTX_GLOBAL(inv_frame_bomb);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(player_carry);
QTX_GLOBAL(current_frame);
QTX_GLOBAL(col_list);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(bomberstat_bombjuggle);

QTX_SCRIPT_INDEX(bmbr_state_linebomb);
QTX_SCRIPT_INDEX(bmbr_state_powerglove);
QTX_SCRIPT_INDEX(bmbr_state_juggleglove);
QTX_SCRIPT_INDEX(bmbr_state_marblebomb);

namespace {

constexpr int noone = -4;

bool blocked_by_invincibility() {
  if (invincible > 0 && invincible_bomb == 0)
    return inv_frame_bomb == 0 || (inv_frame_bomb == 1 && explodible_bomb_unsafe(gx, gy));
  if (healthbar_mode) return explodible_bomb_unsafe(gx, gy) && invincible_bomb == 0;
  return false;
}

void marble_start() {
  if (pr_marble && is_tile_marble_bomb_compatible(gx, gy)) bmbr_activate_state(bmbr_state_marblebomb_index);
}

void queue_bomb_set() { netpro_add(20, net_axcord(gx, gy), net_aycord(gx, gy), 0); }

// The bomb b under the bomber: the line bomb, else the power glove, else
// the juggle glove.
void bomb_underfoot(const V& b, bool blocked) {
  if (pr_line_bomb && steed == 0) {
    if (pr_bombs > 0 && !blocked) bmbr_activate_state(bmbr_state_linebomb_index);
    return;
  }
  const bool glove_free = steed == 0 && bomb_can_be_gloved(b) && glove_lock_countdown <= 0;
  if (pr_power_glove && glove_free) {
    bmbr_activate_state(bmbr_state_powerglove_index);
  } else if (pr_juggle_glove && glove_free) {
    bomberstat_bombjuggle[player] += 1;
    bmbr_activate_state(bmbr_state_juggleglove_index);
  }
}

void press_online(const bool blocked) {
  bmbr_net_recalculate_available_bombs();
  if (can_bomb && !can_walk) {
    if (accessible_bomb_unsafe(gx, gy) && !disease[7] && !blocked) {
      if (pr_bombs > 0) bmbr_place_bomb(3, 0);
      queue_bomb_set();
    }
    return;
  }
  if (!(can_bomb && can_walk)) return;
  const bool locked = static_cast<bool>(collision_point(gx * 16 + 8, gy * 16 + 8, obj_online_marble_lock, -1, 1));
  if (accessible_bomb_online_bomber(gx, gy) && !disease[7] && !blocked && !locked) {
    if (pr_bombs > 0) bmbr_place_bomb(3, 0);
    queue_bomb_set();
    marble_start();
  } else if (is_online_bomb_on_spot(gx, gy)) {
    const V b = is_bomb_on_spot(gx, gy) ? V(tile_map_object2[gx][gy]) : V(tile_online_block_object[gx][gy]);
    bomb_underfoot(b, blocked);
  }
}

// The other bomber on this point that the power glove may lift.
V grab_candidate() {
  if (!(pr_power_glove && steed == 0 && (player_carry == 2 || (player_carry == 1 && !game_is_in_hurry_up()))))
    return noone;
  V found = noone;
  ds_list_clear(col_list);
  collision_point_list(x + 8, y + 8, obj_bomber, false, true, col_list, false);
  for (V k = 0; k < ds_list_size(col_list); ++k) {
    const V b = ds_list_find_value(col_list, k);
    if (dot(b, can_interact) && dot(b, invincible) == 0 && current_frame > dot(b, push_immunity_point)) {
      found = b;
      break;
    }
  }
  ds_list_clear(col_list);
  return found;
}

void press_offline(bool& blocked) {
  if (tile_map_kind1[gx][gy] == 32) {
    const V o = tile_map_object1[gx][gy];
    if (instance_exists(o) && dot(o, object_index) == obj_chocolate_warp) {
      const V wx = dot(o, tx), wy = dot(o, ty);
      if (explodible_bomb_unsafe(wx, wy) || explodible_bomber_unsafe(wx, wy)) blocked = true;
    }
  }
  if (can_bomb && !can_walk) {
    const bool same_tile_pause = gx == last_gx && gy == last_gy && disease_countdown % 6 != 0;
    if (accessible_bomb_unsafe(gx, gy) && !explodible_bomb_unsafe(gx, gy) && !same_tile_pause && !disease[7]) {
      if (pr_bombs > 0) {
        if (!blocked) bmbr_place_bomb(0, 0);
      } else if (ds_list_size(merger_bomber) > 0 && !blocked) {
        bmbr_place_bomb(2, 0);
      }
    }
    return;
  }
  if (!(can_walk && can_bomb)) return;
  guy_carry = noone;
  bomb_carry = noone;
  const V candidate = grab_candidate();
  if (candidate != noone && glove_lock_countdown <= 0) {
    guy_carry = candidate;
    bmbr_activate_state(bmbr_state_powerglove_index);
    return;
  }
  if (!accessible_bomb_unsafe(gx, gy) || disease[7]) {
    if (tile_map_kind2[gx][gy] == 512) bomb_underfoot(tile_map_object2[gx][gy], blocked);
    return;
  }
  if (blocked) return;
  if (pr_bombs > 0) {
    bmbr_place_bomb(0, 0);
    marble_start();
  } else if (ds_list_size(merger_bomber) > 0) {
    bmbr_place_bomb(2, 0);
    marble_start();
  }
}

}  // namespace

void bomber_bomb_button(BomberStep& step) {
  step.bomb_blocked = blocked_by_invincibility();
  if (is_online_play()) {
    pr_bombs = clamp(pr_bombs, 0, pr_max_bombs);
    pr_fireproof = 0;
    if (bomber_pressed(5)) press_online(step.bomb_blocked);
  } else if (bomber_pressed(5)) {
    press_offline(step.bomb_blocked);
  }
}

void bomber_disease_auto_bomb() {
  if (!(disease[8] && can_bomb && accessible_bomb_nobomber(gx, gy) && !explodible_bomb_unsafe(gx, gy))) return;
  bmbr_net_recalculate_available_bombs();
  if (pr_bombs <= 0) return;
  if (is_online_play())
    queue_bomb_set();
  else
    bmbr_place_bomb(0, 0);
}
