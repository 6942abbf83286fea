#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/bomber/BomberStep.h"
#include "game/bomber/BomberVars.h"
#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Easing.h"
#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Random.h"
#include "game/core/Movement.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/sound/Sound.h"

// The bomber of a battle: a local player, a CPU player or a demonstration
// bomber. Create builds its variables from the tables of BomberVars.h;
// user event 4 reads its buttons, user event 5 moves and acts (the phases
// in the bomber_* sources), user event 6 settles what depends on where
// everybody ended up.

namespace {
constexpr int noone = -4;
// The stand-in character sheet and palette; the spawn code sets the real
// ones.
constexpr int32_t kBomberSheetSprite = 1021;
constexpr int32_t kBomberPaletteSprite = 1022;
}  // namespace

#define BOMBER_DECLARE(name, value) QTX_SELF(name);
BOMBER_VARS_APPEARANCE(BOMBER_DECLARE)
BOMBER_VARS_LIFE(BOMBER_DECLARE)
BOMBER_VARS_TILE(BOMBER_DECLARE)
BOMBER_VARS_MOVEMENT(BOMBER_DECLARE)
BOMBER_VARS_ABILITIES(BOMBER_DECLARE)
BOMBER_VARS_ITEMS(BOMBER_DECLARE)
BOMBER_VARS_MIDAIR(BOMBER_DECLARE)
BOMBER_VARS_ANIMATION(BOMBER_DECLARE)
BOMBER_VARS_INPUT(BOMBER_DECLARE)
BOMBER_VARS_CPU(BOMBER_DECLARE)
BOMBER_VARS_STAGE(BOMBER_DECLARE)
BOMBER_VARS_RELOAD(BOMBER_DECLARE)
#undef BOMBER_DECLARE

QTX_SELF(dt);
QTX_SELF(control_lock);
QTX_SELF(player);
QTX_SELF(team);
QTX_SELF(input);
QTX_SELF(com_level);
QTX_SELF(item_count);
QTX_SELF(hard_item_count);
QTX_SELF(items_total);
QTX_SELF(sprite_script_map);
QTX_SELF(key);
QTX_SELF(keyp);
QTX_SELF(keyb);
QTX_SELF(nai_checked);
QTX_SELF(nai_grid_accessible);
QTX_SELF(nai_processing_step);
QTX_SELF(nai_timer);
QTX_SELF(coverup_mechanism_id);
QTX_SELF(coverup_mechanism_map);
QTX_SELF(reload_active);
QTX_SELF(reload_aid);
QTX_SELF(steed);
QTX_SELF(midair_mode);
QTX_SELF(cannot_infect);
// The depth the zone code keeps for the bomber (named __depth).
static const qtx::SelfVar saved_depth("__depth");
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(alarm);
QTX_BUILTIN_VAR(object_index);
QTX_BUILTIN_VAR(current_time);

QTX_GLOBAL(battle_cpu_level);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_GLOBAL(color_black);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(timer_delta);
QTX_GLOBAL(game_active);
QTX_GLOBAL(easy_cornering);
QTX_GLOBAL(steed_bomber_step_script);
QTX_GLOBAL(debugging);
QTX_GLOBAL(skull_type);
QTX_GLOBAL(col_list);
QTX_GLOBAL(snd_infect);
QTX_GLOBAL(vc_infected);
QTX_GLOBAL(db_sheet2holdtype);
QTX_GLOBAL(is_online_mode);
QTX_GLOBAL(tile_map_pipe);
QTX_GLOBAL(tile_map_ceiling);
// The stage has a wet floor (the bomber's own flag has the same name).
static const qtx::Global wet_floor_mode_global("wet_floor_mode");

QTX_SCRIPT_INDEX(null_script);
QTX_SCRIPT_INDEX(accessible_bomber);
QTX_SCRIPT_INDEX(bmbr_midair_land);
QTX_SCRIPT_INDEX(bmbr_midair_launch);
QTX_SCRIPT_INDEX(bmbr_land_on_top);
QTX_SCRIPT_INDEX(bmbr_state_powerglove);

namespace {

// Twelve throw target tiles, each its own [0, 0].
V throw_position_ring() {
  V ring = array_create(12, 0);
  for (V i = 0; i < 12; ++i) ring[i] = array(0, 0);
  return ring;
}

// Runs the state script after advancing its timer.
void run_state() {
  if (state > -1) {
    ptimer = timer;
    timer += dt;
    script_execute(state);
  }
}

}  // namespace

#define BOMBER_SET(name, value) name = (value);

QTX_EVENT(obj_bomber, Create_0) {
  event_inherited();
  dt = 1;
  sidepanel_refresh();
  control_lock = 2;
  player = 0;
  team = 0;
  input = 0;
  com_level = battle_cpu_level;
  tilesy_movement_init();
  BOMBER_VARS_APPEARANCE(BOMBER_SET)
  for (V i = 127; i >= 0; --i) {
    item_count[i] = 0;
    hard_item_count[i] = 0;
  }
  items_total = 0;
  bmbr_item_initial_state();
  BOMBER_VARS_LIFE(BOMBER_SET)
  BOMBER_VARS_TILE(BOMBER_SET)
  BOMBER_VARS_MOVEMENT(BOMBER_SET)
  saved_depth = 0.0;
  alarm[1] = 3;
  BOMBER_VARS_ABILITIES(BOMBER_SET)
  BOMBER_VARS_ITEMS(BOMBER_SET)
  midair_init();
  BOMBER_VARS_MIDAIR(BOMBER_SET)
  BOMBER_VARS_ANIMATION(BOMBER_SET)
  sprite_script_map = ds_map_create();
  bmbr_spriteset_normal();
  for (V i = 10; i >= 0; --i) {
    keyp[i] = 0;
    key[i] = 0;
    keyb[i] = -100;
  }
  BOMBER_VARS_INPUT(BOMBER_SET)
  nuai_initialize();
  ds_grid_clear(nai_checked, 0);
  ds_grid_clear(nai_grid_accessible, 0);
  BOMBER_VARS_CPU(BOMBER_SET)
  BOMBER_VARS_STAGE(BOMBER_SET)
  // Full power: every ordinary item as often as the settings spawn it,
  // with the counts back at zero.
  if (instance_exists(obj_full_power_marker)) {
    for (V i = 0; i < 128; ++i) {
      if (item_is_special(i)) continue;
      for (V n = item_spawn_setting[i]; n > 0; --n) {
        V item = create_item(0, 0, i);
        if (instance_exists(item)) bmbr_pick_item(item, 1);
      }
      item_count[i] = 0;
      hard_item_count[i] = 0;
    }
  }
  coverup_mechanism_id = 0;
  coverup_mechanism_map = ds_map_create();
  reload_active = false;
  reload_aid = ds_map_create();
  BOMBER_VARS_RELOAD(BOMBER_SET)
  return V();
}

#undef BOMBER_SET

QTX_EVENT(obj_bomber, Destroy_0) {
  if (object_index == obj_bomber) {
    sidepanel_refresh();
    bmbr_stop_interrupt_sound();
  }
  nuai_free();
  ds_map_destroy(sprite_script_map);
  ds_map_destroy(coverup_mechanism_map);
  ds_list_destroy(remocon_bombs);
  ds_list_destroy(merger_bomber);
  ds_list_destroy(ai_path);
  ds_list_destroy(coverup_bombs);
  ds_map_destroy(reload_aid);
  return V();
}

QTX_EVENT(obj_bomber, Alarm_0) {
  shield_dir = -1;
  return V();
}

QTX_EVENT(obj_bomber, Alarm_1) {
  if (wet_floor_mode_global) wet_floor_mode = true;
  return V();
}

// Right button: this bomber takes device slot 0, every other one slot 1.
QTX_EVENT(obj_bomber, Mouse_5) {
  V me = self();
  QTX_WITH(obj_bomber) input = V(self() == me ? 0 : 1);
  return V();
}

// --- user event 4: the buttons of this step -------------------------------------

namespace {

// Easy cornering: while the one held direction d is blocked across the
// way of travel, a corner just ahead holds the travelling direction too.
void easy_cornering_help() {
  V d = -1;
  for (V i = 0; i < 4; ++i)
    if (key[i]) d = i;
  if (d != (dir + 1) % 4 && d != (dir + 3) % 4) return;
  V t = tneighd(array(gx, gy), d);
  if (accessible_bomber(t[0], t[1])) return;
  if (keylast[dir] < current_time - 110) return;
  const bool near_centre = (dir == 0 && y >= gy * 16 - 4) || (dir == 1 && x >= gx * 16 - 4) ||
                           (dir == 2 && y <= gy * 16 + 4) || (dir == 3 && x <= gx * 16 + 4);
  if (!near_centre) return;
  V t2 = tneighd(array(gx, gy), dir);
  V t3 = tneighd(t2, d);
  if (accessible_bomber(t2[0], t2[1]) && accessible_bomber(t3[0], t3[1])) key[dir] = 1;
}

}  // namespace

QTX_EVENT(obj_bomber, Other_14) {
  dt = timer_delta;
  flash = 0;
  flash_light = 0;
  flash_timer = (flash_timer + dt * 0.5) % 2;
  if (input < 0) {
    for (V i = 0; i <= 10; ++i) {
      keyp[i] = key[i];
      if (freeze <= 0) key[i] = 0;
    }
    if (input == -1 && freeze <= 0 && control_lock == 0 && game_active) {
      if (!can_ground && !can_interact) {
        nai_processing_step = int64_t{0};
        nai_timer = 0;
        ai_state = 0;
        ai_timer = 0;
        ai_time = 2;
      } else if (hp > 0) {
        ai_work();
      }
    }
    if (disease[10] && key[0] + key[1] + key[2] + key[3] == 0) key[dir] = 1;
    return V();
  }
  keyb_consumed = true;
  for (V i = 0; i <= 10; ++i) {
    keyp[i] = key[i];
    key[i] = V(current_time < keyb[i] + 100 ? 1 : 0);
  }
  if (can_walk && key[0] + key[1] + key[2] + key[3] == 1 && easy_cornering) easy_cornering_help();
  for (V i = 0; i < 4; ++i)
    if (key[i]) keylast[i] = current_time;
  return V();
}

// --- user event 5: move and act ---------------------------------------------------

QTX_EVENT(obj_bomber, Other_15) {
  BomberStep step;
  step.start_gx = gx;
  step.start_gy = gy;
  if (!zone_lerp_use) zone_lerp_depth = saved_depth;
  zone_lerp_use = false;
  if (control_lock != 0) {
    if (control_lock > 0) control_lock = max(control_lock - dt, 0);
    for (V i = 0; i <= 10; ++i) key[i] = 0;
  }
  if (force_update) {
    bmbr_update_walk_speed();
    force_update = false;
  }
  if (freeze <= 0 && steed != 0) {
    if (zizir_countdown > 0) {
      zizir_countdown = max(zizir_countdown - dt, 0);
      if (zizir_countdown <= 0) bmbr_update_walk_speed();
    }
    if (ds_map_exists(steed_bomber_step_script, steed)) script_execute(ds_map_find_value(steed_bomber_step_script, steed));
  }
  if (!game_active) {
    run_state();
    if (can_ground && !is_online_play() && accessible_bomb_unsafe(gx, gy)) bomber_grid_place(gx, gy, player);
    return V();
  }
  if (freeze > 0) freeze = max(freeze - dt, 0);
  can_push = true;
  run_state();
  if (freeze <= 0) {
    if (can_walk && bomber_steers_rc_bomb())
      bomber_steer_rc_bomb();
    else
      bomber_walk();
    bomber_push_forces();
    bmbr_pick_item_1();
    bomber_bomb_button(step);
    bomber_hit_test();
    bomber_bomb_change_recenter();
    bomber_disease_auto_bomb();
    bomber_floor_tiles();
    bomber_online_crowd_push();
    bomber_stay_in_tile();
    bomber_repel();
    bomber_graze_stats();
    bomber_merger_contacts();
    bomber_tile_entry(step);
    bomber_grid_mark();
  }
  if (freeze <= 0) bomber_buttons(step);
  if (is_online_play() && zone_lerp_use) {
    netpro_add(3000, round(zone_lerp_pushx1 * 10), round(zone_lerp_pushy1 * 10), round(zone_lerp_pushz1 * 10));
    V c = net_apixelcord(zone_lerp_x2, zone_lerp_y2);
    netpro_add(3001, round(c[0] * 10), round(c[1] * 10), round(zone_lerp * 1000));
    netpro_add(3002, round(zone_lerp_depth), 0, 0);
  }
  return V();
}

// --- user event 6: after every object moved ------------------------------------

namespace {

// A tile off the grid (beside an edge tile) is no pipe.
bool is_pipe(const V& tx, const V& ty) {
  if (tx < 0 || ty < 0 || tx >= array_length(tile_map_pipe)) return false;
  const V column = tile_map_pipe[tx];
  return ty < array_length(column) && static_cast<bool>(column[ty]);
}

// Scale near pipes and the drawing depth.
void pipes_and_depth() {
  if (zone_lerp_use) {
    set_depth_lerp(zone_lerp_depth, zone_lerp_x2, zone_lerp_y2, -8, zone_lerp);
    get_zone_push_lerp(zone_lerp_pushx1, zone_lerp_pushy1, zone_lerp_pushz1, zone_lerp_x2, zone_lerp_y2, zone_lerp);
    return;
  }
  const bool near_pipe = is_pipe(gx, gy) || is_pipe(gx - 1, gy) || is_pipe(gx + 1, gy) || is_pipe(gx, gy + 1) ||
                         is_pipe(gx, gy - 1);
  if (!midair_mode && near_pipe && spr != 18 && spr != 17 && spr != 9 && spr != 12 && spr != 32) {
    V t = 0;
    if (is_pipe(gx, gy))
      t = 1;
    else if ((x >= gx * 16 && is_pipe(gx + 1, gy)) || (x <= gx * 16 && is_pipe(gx - 1, gy)))
      t = abs(x - gx * 16) / 8;
    else if ((y >= gy * 16 && is_pipe(gx, gy + 1)) || (y <= gy * 16 && is_pipe(gx, gy - 1)))
      t = abs(y - gy * 16) / 8;
    pipe_scale = ease_inout_sine(1, steed != 0 ? V(0.22) : V(0.4), t);
    set_depth(x, y, pipe_scale < 0.66 ? -4 : -8);
    return;
  }
  if (spr == 18 || spr == 17) {
    if (is_pipe(gx, gy) && !tile_map_ceiling[gx][gy])
      pipe_scale = max(0, pipe_scale - 0.4);
    else
      pipe_scale = min(1, pipe_scale + 0.1);
  } else {
    pipe_scale = min(1, pipe_scale + 0.1);
  }
  set_depth(x, y, -8);
}

void invisibility() {
  if (invisible <= 0) {
    invisible_alpha = 1;
    return;
  }
  if (game_active) invisible = max(invisible - 1, 0);
  if (instance_exists(obj_ithe_training))
    invisible_alpha = invisible > 30 ? max(0, invisible_alpha - 0.12) : min(1, invisible_alpha + 1.0 / 29);
  else
    invisible_alpha = invisible > 30 ? max(0.5, invisible_alpha - 0.06) : min(1, invisible_alpha + 1.0 / 24);
}

// Offline: the disease passes to healthy bombers touching this one.
void infect_by_contact() {
  const V me = self();
  const bool passing = !skull_type;
  if (passing ? !(disease_lock == 0 && can_interact) : !(disease_lock >= 0 && can_interact)) return;
  ds_list_clear(col_list);
  collision_rectangle_list(x + 6, y + 6, x + 10, y + 10, obj_bomber, false, true, col_list, false);
  for (V k = 0; k < ds_list_size(col_list); ++k) {
    V b = ds_list_find_value(col_list, k);
    if (!dot(b, can_interact) || dot(b, disease_countdown) > 0) continue;
    sfx_play_ex(snd_infect);
    sfx_play_ex(vc_infected);
    if (!passing) {
      QTX_WITH(b) {
        disease_countdown = dot(me, disease_countdown);
        V from = dot(me, disease);
        for (V i = 0; i <= 10; ++i) disease[i] = from[i];
      }
      continue;
    }
    disease_lock = 54;
    V from = disease;
    QTX_WITH(b) {
      disease_lock = 54;
      disease_hard_item = dot(me, disease_hard_item);
      disease_countdown = dot(me, disease_countdown);
      for (V i = 0; i <= 10; ++i) disease[i] = from[i];
    }
    disease_countdown = 0;
    sidepanel_refresh();
    for (V i = 0; i <= 10; ++i) disease[i] = 0;
    bmbr_update_walk_speed();
    break;
  }
  ds_list_clear(col_list);
}

// Online: the peers hear the disease every step. The countdown travels
// in quarters (at most 9751); a disease from a hard item adds 10000, so
// the receiver tells the two apart by the 10000 mark alone.
void announce_disease() {
  V kind = 0;
  for (V i = 0; i <= 10; ++i)
    if (disease[i]) kind = i;
  V packed = ceil(clamp(disease_countdown, 0, 39001) * 0.25);
  if (disease_hard_item) packed += 10000;
  netpro_add(37, kind, packed, round(disease_lock));
}

void diseases() {
  if (disease_lock > 0) {
    disease_lock = max(disease_lock - dt, 0);
    if (disease_lock == 0) {
      const V p = player;
      QTX_WITH(obj_remote_bomber) cannot_infect[p] = 0;
    }
  }
  if (disease_countdown <= 0) return;
  if (disease_countdown % 4 >= 2) flash_light = disease_lock < 0 ? 3 : 2;
  if (disease[3]) walk_speed = 0.5;
  if (disease[1]) walk_speed = 5;
  if (disease[2]) walk_speed = lengthdir_y(2, disease_countdown * 21) + 2.5;
  disease_countdown = max(disease_countdown - dt, 0);
  if (disease_countdown <= 0) {
    disease_lock = 0;
    for (V i = 0; i <= 10; ++i) disease[i] = 0;
    bmbr_update_walk_speed();
    sidepanel_refresh();
  } else if (!is_online_mode) {
    infect_by_contact();
  } else {
    announce_disease();
  }
}

// The front flag of the hold offset of a sheet and a direction.
V hold_front(const V& holder_sheet, const V& holder_dir) {
  if (!ds_map_exists(db_sheet2holdtype, holder_sheet)) return 0;
  return script_execute(ds_map_find_value(db_sheet2holdtype, holder_sheet), holder_dir)[2];
}

void carry() {
  if (state == bmbr_state_powerglove_index) {
    const V front = hold_front(sheet, dir);
    const V px = x, py = y, pd = depth;
    const V at = front == 0 ? pd + 1 : pd - 1;
    if (instance_exists(bomb_carry)) QTX_WITH(bomb_carry) {
        x = px;
        y = py;
        depth = at;
      }
    if (guy_carry != noone) QTX_WITH(guy_carry) {
        x = px;
        y = py;
        depth = at;
      }
  }
  if (!instance_exists(glove_guy) || dot(glove_guy, state) != bmbr_state_powerglove_index) glove_guy = noone;
  if (glove_guy != noone) {
    const V g = glove_guy;
    x = dot(g, x);
    y = dot(g, y);
    push_x = dot(g, push_x);
    push_y = dot(g, push_y);
    push_z = dot(g, push_z);
    depth = hold_front(dot(g, sheet), dot(g, dir)) == 0 ? dot(g, depth) + 1 : dot(g, depth) - 1;
  }
}

void merger_scale_animation() {
  const V target = 1 + 0.125 * ds_list_size(merger_bomber);
  if (merger_scale_timer < 1) {
    merger_scale_timer += 0.01 * dt;
    merger_scale = ease_out_elastic(merger_scale_cling, target, merger_scale_timer);
    if (merger_scale_timer >= 1) merger_scale = target;
  } else if (merger_scale != target) {
    merger_scale_cling = merger_scale;
    merger_scale_timer = 0;
  }
}

}  // namespace

QTX_EVENT(obj_bomber, Other_16) {
  if (grabbed_by > -1) bmbr_be_grabbed();
  reload_process();
  pipes_and_depth();
  if (spr != 55 && !zone_lerp_use) get_zone_push(x, y);
  walk_frame = (walk_frame + 0.1) % 4;
  if (debugging && keyboard_check(16)) bmbr_set_sprite(5);
  if (invincible_bomb > 0) {
    invincible_bomb = max(invincible_bomb - dt, 0);
    if (invincible_bomb == 0) bmbr_update_walk_speed();
  }
  if (invincible > 0) {
    invincible = max(invincible - dt, 0);
    if (game_active) {
      if (invincible > 150 ? invincible % 8 < 4 : invincible % 4 < 2) flash = 1;
      if (invincible == 0 && can_ground && can_interact) bmbr_entered_tile(gx, gy, gx, gy);
    }
  }
  if (glove_lock_countdown > 0) {
    if (glove_lock_countdown % 4 >= 2 && flash == 0) flash = 3;
    glove_lock_countdown = max(glove_lock_countdown - 1, 0);
  }
  invisibility();
  if (game_active) diseases();
  carry();
  ko_enforce_timer = max(ko_enforce_timer - dt, 0);
  push_lock = max(push_lock - dt, 0);
  merger_scale_animation();
  bmbr_merger_carry();
  lerp_me = 0;
  if (z <= 0) visible = true;
  bmbr_update_sprite();
  if (damage_flash > 0) {
    if (flash_timer % 2 < 1) flash_light = 5;
    damage_flash = max(damage_flash - 0.1, 0);
  }
  return V();
}
