#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

// Whether the bomber is hit in this step (a flame, a tile that hurts, a
// soft block burning away, a harmful creature) and what follows: a
// knock-out, a stun in its place, an instant knock-out or damage on the
// health bar; and the graze and risk statistics.

QTX_SELF(can_ground);
QTX_SELF(can_interact);
QTX_SELF(can_harm);
QTX_SELF(invincible);
QTX_SELF(pr_fireproof);
QTX_SELF(shield_dir);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(player);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(coverup_visible);
QTX_SELF(pr_revenge);
QTX_SELF(dir);
QTX_SELF(nonlethal_to_player);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_GLOBAL(pressure_power);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(player_explosion_stun);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(col_list);
QTX_GLOBAL(bomberstat_graze_time);
QTX_GLOBAL(bomberstat_risk_time);

QTX_SCRIPT_INDEX(bmbr_state_ko);
QTX_SCRIPT_INDEX(bmbr_state_shield);
QTX_SCRIPT_INDEX(bmbr_state_zizir_orange_block);

namespace {

// Damage by amount in health-bar matches, else a stun when flames stun,
// else a knock-out.
void hurt(const V& killer, const V& amount) {
  if (healthbar_mode)
    bmbr_take_damage(killer, amount, true);
  else if (player_explosion_stun)
    bmbr_ko_stun(killer);
  else
    bmbr_ko(killer);
}

V killer_of(const V& flame) { return dot(flame, player) + dot(flame, pr_revenge) * 0.1; }

bool dying_soft_here() {
  return static_cast<bool>(instance_exists(collision_point(gx * 16 + 8, gy * 16 + 8, obj_dying_soft, false, true)));
}

void flame_hit() {
  ds_list_clear(col_list);
  collision_point_list(gx * 16 + 7.5, gy * 16 + 7.5, obj_explosion, false, true, col_list, false);
  const V n = ds_list_size(col_list);
  if (shield_dir == -1) {
    if (n > 0) {
      for (V k = 0; k < n; ++k) {
        const V e = ds_list_find_value(col_list, k);
        if (!dot(e, coverup_visible)) continue;
        hurt(killer_of(e), tilesy_get_explosion_damage(gx, gy));
        break;
      }
    } else if (dying_soft_here()) {
      hurt(tile_map_param2[gx][gy], 0.3);
    }
  } else {
    for (V k = 0; k < n; ++k) {
      const V e = ds_list_find_value(col_list, k);
      if (!dot(e, coverup_visible)) continue;
      if (dot(e, dir) != shield_dir && dot(e, nonlethal_to_player) != player) {
        hurt(killer_of(e), tilesy_get_explosion_damage(gx, gy));
        break;
      }
      if (state == bmbr_state_shield_index || state == bmbr_state_zizir_orange_block_index) {
        timer = max(timer, 2000);
        ptimer = max(ptimer, 2000);
      }
    }
  }
  ds_list_clear(col_list);
}

void tile_hit() {
  if (explodible_bomber_unsafe(gx, gy)) {
    if (tile_map_kind1[gx][gy] == 4) {
      if (pressure_power) {
        bmbr_instant_ko(-1);
      } else if (healthbar_mode) {
        bmbr_take_damage(-1, 32, false);
        if (state != bmbr_state_ko_index) invincible = max(invincible, 80);
      } else {
        bmbr_ko(-1);
      }
    } else {
      hurt(-1, 0.5);
    }
    return;
  }
  if (is_soft_on_spot_unsafe(gx, gy)) {
    if (dying_soft_here()) hurt(tile_map_param2[gx][gy], 0.3);
    return;
  }
  ds_list_clear(col_list);
  collision_point_list(x + 7.5, y + 7.5, obj_npc, false, true, col_list, false);
  bool harmed = false;
  for (V k = 0; k < ds_list_size(col_list); ++k) {
    const V c = ds_list_find_value(col_list, k);
    if (dot(c, can_harm) && dot(c, can_interact)) harmed = true;
  }
  if (harmed) {
    if (healthbar_mode)
      bmbr_take_damage(-1, 1, false);
    else
      bmbr_ko(-1);
  }
  ds_list_clear(col_list);
}

}  // namespace

void bomber_hit_test() {
  if (!can_ground) return;
  if (pressure_power && tile_map_kind1[gx][gy] == 4 && state != bmbr_state_ko_index) invincible = 0;
  if (invincible != 0) return;
  if (tile_online_block[gx][gy] == 513 || tile_map_kind2[gx][gy] == 513) {
    if (!pr_fireproof) flame_hit();
    return;
  }
  tile_hit();
}

void bomber_graze_stats() {
  if (invincible != 0) return;
  if (collision_rectangle(x + 2, y + 2, x + 14, y + 14, obj_explosion, false, true) != -4 ||
      collision_rectangle(x + 2, y + 2, x + 14, y + 14, obj_damaging_point, false, true) != -4)
    bomberstat_graze_time[player] += 1;
  if (tile_map_danger[gx][gy] < 37) bomberstat_risk_time[player] += 1;
}
