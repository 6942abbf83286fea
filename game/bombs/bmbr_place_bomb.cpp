#include "game/bombs/Bombs.h"
#include "game/core/Commentary.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/sound/Sound.h"

QTX_SCRIPT_FILE(bmbr_place_bomb)
QTX_GLOBAL(bombs_allowed);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(tile_map_dir2);
QTX_GLOBAL(tile_map_object0);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(current_frame);
QTX_GLOBAL(bomberstat_bombset);
QTX_GLOBAL(bomb_fuse);
QTX_GLOBAL(special_bomb_limit);
QTX_GLOBAL(max_fire_range);
QTX_GLOBAL(time_flux);
QTX_GLOBAL(time_flux_pending_change_target);
QTX_GLOBAL(time_flux_pending_change_frames_left);
QTX_GLOBAL(online_frame_ping);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(bomber_online_control);
QTX_GLOBAL(snd_bomb);
QTX_GLOBAL(snd_nes_bomb);
QTX_GLOBAL(snd_rcbomb2);
QTX_GLOBAL(bomb_place_additional_scr);
// The bomber's fields, and the bomb's where written through dot().
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(dir);
QTX_SELF(player);
QTX_SELF(pr_bombs);
QTX_SELF(pr_max_bombs);
QTX_SELF(pr_fire);
QTX_SELF(pr_full_fire);
QTX_SELF(merger_bomber);
QTX_SELF(disease);
QTX_SELF(prediction_range);
QTX_SELF(com_level);
QTX_SELF(oshikura);
QTX_SELF(oshikura_last_frame);
QTX_SELF(remocon_bombs);
QTX_SELF(coverup_bombs);
QTX_SELF(controlled_rc_bomb);
QTX_SELF(midair_last_dir);
QTX_SELF(ruse);
QTX_SELF(count_return);
QTX_SELF(coverup);
QTX_SELF(countdown);
QTX_SELF(pulse_divider);
QTX_SELF(original_countdown);
QTX_SELF(fire_range);
QTX_SELF(damage_multiplier);
QTX_SELF(fuse_script);
QTX_SELF(update_script);
QTX_SELF(missile_dir);
QTX_SELF(state);
QTX_SELF(sprite);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(image_index);
QTX_SELF(pr_bombtype_remocon);
QTX_SELF(pr_bombtype_pene);
QTX_SELF(pr_bombtype_rubber);
QTX_SELF(pr_bombtype_power);
QTX_SELF(pr_bombtype_landmine);
QTX_SELF(pr_bombtype_trace);
QTX_SELF(pr_bombtype_danger);
QTX_SELF(pr_bombtype_cherry);
QTX_SELF(pr_bombtype_bubble);
QTX_SELF(pr_bombtype_pile);
QTX_SELF(pr_bombtype_heavy);
QTX_SELF(pr_bombtype_magnet);
QTX_SELF(pr_bombtype_lighting);
QTX_SELF(pr_bombtype_rc);
QTX_SELF(pr_bombtype_blow);
QTX_SELF(pr_bombtype_crumble);
QTX_SELF(pr_bombtype_bowling);
QTX_SELF(pr_bombtype_missile);
QTX_SELF(pr_bombtype_ice);
QTX_SELF(pr_bombtype_light);
QTX_SELF(pr_bombtype_salt);
QTX_SELF(pr_bombtype_gravity);
QTX_SELF(pr_bombtype_wind);
QTX_SELF(pr_bombtype_star);
QTX_SELF(pr_bombtype_vacuum);
QTX_SELF(pr_bombtype_propel);
QTX_SELF(pr_remocon);
QTX_SELF(pr_pene);
QTX_SELF(pr_rubber);
QTX_SELF(pr_power);
QTX_SELF(pr_landmine);
QTX_SELF(pr_trace);
QTX_SELF(pr_danger);
QTX_SELF(pr_cherry);
QTX_SELF(pr_bubble);
QTX_SELF(pr_pile);
QTX_SELF(pr_heavy);
QTX_SELF(pr_magnet);
QTX_SELF(pr_lighting);
QTX_SELF(pr_rc);
QTX_SELF(pr_blow);
QTX_SELF(pr_crumble);
QTX_SELF(pr_bowling);
QTX_SELF(pr_missile);
QTX_SELF(pr_ice);
QTX_SELF(pr_light);
QTX_SELF(pr_salt);
QTX_SELF(pr_gravity);
QTX_SELF(pr_wind);
QTX_SELF(pr_star);
QTX_SELF(pr_vacuum);
QTX_SELF(pr_propel);
QTX_SCRIPT_INDEX(bomb_remote_fuse_script);
QTX_SCRIPT_INDEX(bomb_bubble_update_script);
QTX_SCRIPT_INDEX(bomb_missile_fuse_script);
QTX_SCRIPT_INDEX(bomb_missile_update_script);
QTX_SCRIPT_INDEX(bomb_propel_update_script);
QTX_SCRIPT_INDEX(bomb_state_mine);

namespace {

constexpr int kNoone = -4;

// The kinds of the bomber's bomb type, in their order, applied to bomb:
// those marked limited only while special bombs are allowed.
void apply_kinds(const V& bomb, bool special, bool conjured) {
  if (pr_bombtype_remocon) {
    dot(bomb, pr_remocon) = V(true);
    dot(bomb, fuse_script) = bomb_remote_fuse_script_index;
  }
  if (pr_bombtype_pene) dot(bomb, pr_pene) = V(true);
  if (pr_bombtype_rubber) dot(bomb, pr_rubber) = V(true);
  if (pr_bombtype_power && special) {
    dot(bomb, pr_power) = V(true);
    dot(bomb, damage_multiplier) = 1.5;
  }
  if (pr_bombtype_landmine && special) {
    dot(bomb, pr_landmine) = V(true);
    const bool cover = dot(bomb, object_index) == obj_coverup_bomb;
    if (tile_map_kind0[gx][gy] != 260 && tile_map_kind1[gx][gy] != 32 && !conjured &&
        !is_mine_bomb_burrowed_on_spot(gx, gy, cover)) {
      dot(bomb, state) = bomb_state_mine_index;
      QTX_WITH(bomb) bomb_state_mine();
    }
  }
  if (pr_bombtype_trace && special) dot(bomb, pr_trace) = V(true);
  if (pr_bombtype_danger && special) dot(bomb, pr_danger) = V(true);
  if (pr_bombtype_cherry) dot(bomb, pr_cherry) = V(true);
  if (pr_bombtype_bubble) {
    dot(bomb, pr_bubble) = V(true);
    dot(bomb, update_script) = bomb_bubble_update_script_index;
  }
  if (pr_bombtype_pile) dot(bomb, pr_pile) = V(true);
  if (pr_bombtype_heavy && special) dot(bomb, pr_heavy) = V(true);
  if (pr_bombtype_magnet && special) dot(bomb, pr_magnet) = V(true);
  if (pr_bombtype_lighting) dot(bomb, pr_lighting) = V(true);
  if (pr_bombtype_rc && special && dot(bomb, gx) == tilesy_x(x) && dot(bomb, gy) == tilesy_y(y)) {
    dot(bomb, pr_rc) = V(true);
    controlled_rc_bomb = bomb;
    sfx_play_ex(snd_rcbomb2);
  }
  if (pr_bombtype_blow && special) dot(bomb, pr_blow) = V(true);
  if (pr_bombtype_crumble && special) {
    dot(bomb, pr_crumble) = V(true);
    dot(bomb, fire_range) = min(dot(bomb, fire_range), 1);
    dot(bomb, damage_multiplier) = 5;
    dot(bomb, prediction_range) = min(dot(bomb, fire_range), 1);
  }
  if (pr_bombtype_bowling && special) dot(bomb, pr_bowling) = V(true);
  if (pr_bombtype_missile && special) {
    dot(bomb, pr_missile) = V(true);
    dot(bomb, missile_dir) = dir;
    dot(bomb, fuse_script) = bomb_missile_fuse_script_index;
    dot(bomb, update_script) = bomb_missile_update_script_index;
  }
  if (pr_bombtype_ice) dot(bomb, pr_ice) = V(true);
  if (pr_bombtype_light && special) dot(bomb, pr_light) = V(true);
  if (pr_bombtype_salt) {
    dot(bomb, pr_salt) = V(true);
    dot(bomb, fire_range) = min(dot(bomb, fire_range), 1);
  }
  if (pr_bombtype_gravity) dot(bomb, pr_gravity) = V(true);
  if (pr_bombtype_wind) dot(bomb, pr_wind) = V(true);
  if (pr_bombtype_star) dot(bomb, pr_star) = V(true);
  if (pr_bombtype_vacuum && special) dot(bomb, pr_vacuum) = V(true);
  if (pr_bombtype_propel && special) {
    dot(bomb, pr_propel) = V(true);
    dot(bomb, update_script) = bomb_propel_update_script_index;
  }
}

// The fuse from the battle's fuse setting and the bomber's fuse diseases,
// then the time flux; the flux that tuned it is registered on the bomb.
void set_fuse(const V& bomb) {
  const bool long_fuse = static_cast<bool>(disease[6]), short_fuse = static_cast<bool>(disease[5]);
  V count = 150, divider = 50;
  if (bomb_fuse) {
    count = long_fuse ? 180 : short_fuse ? 72 : 120;
    divider = long_fuse ? 60 : short_fuse ? 24 : 40;
  } else {
    count = long_fuse ? 240 : short_fuse ? 90 : 150;
    divider = long_fuse ? 80 : short_fuse ? 30 : 50;
  }
  V flux = -1;
  if (!long_fuse && !short_fuse) {
    flux = time_flux;
    if (is_online_play() && object_index == obj_bomber && time_flux_pending_change_frames_left <= online_frame_ping)
      flux = time_flux_pending_change_target;
    if (flux == 0) {
      count = min(count * 1.5, 200);
      divider = count / 3.0;
    } else if (flux == 2) {
      count = 90;
      divider = 30;
    }
  }
  dot(bomb, countdown) = count;
  dot(bomb, pulse_divider) = divider;
  QTX_WITH(bomb) bomb_register_action(array(22, flux));
}

// The bomb's range and expected range; the bomber's expected range moves
// towards its fire power.
void set_range(const V& bomb) {
  const V merged = ds_list_size(merger_bomber);
  if (disease[4])
    dot(bomb, fire_range) = 1;
  else if (pr_full_fire)
    dot(bomb, fire_range) = max_fire_range;
  else if (merged > 0)
    dot(bomb, fire_range) = min(pr_fire + 2 * merged, max_fire_range);
  else
    dot(bomb, fire_range) = pr_fire;
  if (pr_full_fire) {
    dot(bomb, prediction_range) = max_fire_range;
    return;
  }
  dot(bomb, prediction_range) = prediction_range;
  V a = 0, b = 0;
  if (instance_number(obj_bomber) <= 3) {
    a = random(0.04) + 0.08;
    b = random(0.1) + 0.15;
  } else {
    a = random(0.02) + 0.02;
    b = random(0.05) + 0.1;
  }
  const V t = clamp((com_level - 1) / 2.0, 0, 1);
  prediction_range = approach(prediction_range, pr_fire, lerp(a, b, t));
}

}  // namespace

// Places one bomb of the running bomber on its tile: mode 0 ordinary,
// 1 decoy, 2 beyond the stock, 3 cover-up. Returns the bomb or noone.
QTX_SCRIPT(bmbr_place_bomb) {
  const V mode = arg(0);
  const bool conjured = argument_count() > 1 && static_cast<bool>(arg(1));
  if (!bombs_allowed && mode != 1) return V(kNoone);
  if (tile_map_kind0[gx][gy] == 260) {
    const V floor_object = tile_map_object0[gx][gy];
    if (instance_exists(floor_object) && dot(floor_object, image_index) > 0) return V(kNoone);
  }
  if (oshikura && current_frame < oshikura_last_frame + 2) {
    x = clamp(x, gx * 16 - 6, gx * 16 + 6);
    y = clamp(y, gy * 16 - 6, gy * 16 + 6);
  }
  net_ensure_coverup_sanity();
  const V kind = tile_map_kind2[gx][gy], object = tile_map_object2[gx][gy];
  const V param = tile_map_param2[gx][gy], cell_dir = tile_map_dir2[gx][gy];
  const V bomb = mode == 3 ? bomb_coverup_create(gx, gy) : bomb_create(gx, gy);
  // A refused tile leaves the lists and the statistics as they were.
  if (!instance_exists(bomb)) return V(kNoone);
  if (mode == 3) ds_list_add(coverup_bombs, bomb);
  bomberstat_bombset[player] = bomberstat_bombset[player] + 1;
  dot(bomb, midair_last_dir) = dir;
  dot(bomb, ruse) = V(mode == 1);
  if (mode == 3) {
    dot(bomb, coverup) = 1;
    dot(bomb, count_return) = id;
    tilesy_set_layer2_ex(dot(bomb, gx), dot(bomb, gy), kind, param, cell_dir, object);
    tilesy_set_online_block(dot(bomb, gx), dot(bomb, gy), 512, bomb);
  } else if (mode == 1) {
    tilesy_set_layer2_ex(dot(bomb, gx), dot(bomb, gy), 0, -1, -1, kNoone);
  } else {
    if (mode < 1) dot(bomb, count_return) = id;
    if (pr_bombtype_remocon) {
      if (ds_list_size(remocon_bombs) >= 256) ds_list_delete(remocon_bombs, 0);
      ds_list_add(remocon_bombs, bomb);
    }
  }
  set_fuse(bomb);
  dot(bomb, original_countdown) = V(dot(bomb, countdown));
  dot(bomb, player) = player;
  set_range(bomb);
  const bool special = !special_bomb_limit || pr_bombs == pr_max_bombs;
  apply_kinds(bomb, special, conjured);
  QTX_WITH(bomb) {
    sprite = bomb_get_sprite(id);
    y = y + 1;
  }
  if (mode < 1 || mode == 3) pr_bombs = pr_bombs - 1;
  if (bomber_online_control[player] < 0 || object_index == obj_bomber) sfx_play_ex(nes_mode ? snd_nes_bomb : snd_bomb);
  const V crowd = instance_exists(obj_remote_bomber) ? V(obj_remote_bomber) : V(obj_bomber);
  if (instance_number(obj_bomb) > instance_number(crowd) && pr_bombs == pr_max_bombs - 1 && random(2) < 1.8)
    commentary_traffic();
  else if (instance_number(obj_bomb) > 3 && random(2) < 1)
    commentary_traffic();
  const V scripts = bomb_place_additional_scr;
  const V n = array_length(scripts);
  for (V i = 0; i < n; ++i) call_value(scripts[i], id, bomb, mode, conjured);
  return bomb;
}
