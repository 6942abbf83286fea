#include "game/bomber/Bomber.h"
#include "game/core/Assets.h"
#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Random.h"
#include "game/core/Rooms.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"
#include "game/rules/Rules.h"

// The match controller: one in every battle room. Its Create event puts
// the match into a known state, its room start installs the rule, its user
// event 0 is the simulation tick that one of its step events (or the
// online session's end step) fires once a frame.

// The controller's fields.
QTX_SELF(pause);
QTX_SELF(tile_danger_cycle);
QTX_SELF(tile_danger_cycle_x);
QTX_SELF(tile_danger_cycle_y);
QTX_SELF(tile_danger_w);
QTX_SELF(tile_danger_h);
QTX_SELF(online_game_speed);
QTX_SELF(online_game_start);
QTX_SELF(time_countdown);
QTX_SELF(time_countdown_seconds);
QTX_SELF(time_countdown_frames);
QTX_SELF(time_countdown_freeze);
QTX_SELF(revenge_lock);
QTX_SELF(bomb_wrap_lock);
QTX_SELF(time_countdown_hurry_start);
QTX_SELF(time_countdown_hurry_end);
QTX_SELF(cocoa_zizir_aid_frames);
QTX_SELF(win_animation_all);
QTX_SELF(context_animation_all);
QTX_SELF(lose_animation_all);
QTX_SELF(timer);
QTX_SELF(ptimer);
QTX_SELF(rptimer);
QTX_SELF(dt);
QTX_SELF(time);
QTX_SELF(state);
QTX_SELF(random_item_state_proceed);
QTX_SELF(state_init);
QTX_SELF(RanItem_results);
QTX_SELF(ai_smartass_cycle);
QTX_SELF(ai_smastass_cycle_last_playerno);
QTX_SELF(ai_smartass_number);
// Fields of the online session and of the bombers.
QTX_SELF(game_frame);
QTX_SELF(start_seed);
QTX_SELF(spr);
QTX_SELF(player);
QTX_SELF(merger_countdown);
QTX_SELF(control_lock);
QTX_SELF(taunt_speed);
QTX_SELF(invincible);
QTX_SELF(can_walk);
QTX_SELF(can_bomb);
QTX_SELF(can_interact);
QTX_SELF(can_ground);
QTX_SELF(impervious);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_BUILTIN_VAR(alarm);
QTX_BUILTIN_VAR(visible);
QTX_BUILTIN_VAR(layer);
QTX_BUILTIN_VAR(depth);
QTX_BUILTIN_VAR(room);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_BUILTIN_VAR(view_current);

QTX_GLOBAL(paused_objects);
QTX_GLOBAL(ai_decision_limit);
QTX_GLOBAL(ai_pathfinding_limit);
QTX_GLOBAL(A_star_limit);
QTX_GLOBAL(stage_width);
QTX_GLOBAL(stage_height);
QTX_GLOBAL(current_frame);
QTX_GLOBAL(rain_state_down);
QTX_GLOBAL(rain_state_warn);
QTX_GLOBAL(time_flux);
QTX_GLOBAL(time_flux_pending_change_target);
QTX_GLOBAL(time_flux_pending_change_frames_left);
QTX_GLOBAL(score_chain_i);
QTX_GLOBAL(score_chain);
QTX_GLOBAL(camera_cling_x);
QTX_GLOBAL(camera_cling_y);
QTX_GLOBAL(cocoa_zizir_aid);
QTX_GLOBAL(revenge_allowed);
QTX_GLOBAL(revenge_border_l);
QTX_GLOBAL(revenge_border_u);
QTX_GLOBAL(revenge_border_r);
QTX_GLOBAL(revenge_border_d);
QTX_GLOBAL(play_area_l);
QTX_GLOBAL(play_area_r);
QTX_GLOBAL(play_area_u);
QTX_GLOBAL(play_area_d);
QTX_GLOBAL(bomber_grid);
QTX_GLOBAL(bomber_grid_any);
QTX_GLOBAL(player_outline);
QTX_GLOBAL(player_auto_respawn);
QTX_GLOBAL(player_explosion_stun);
QTX_GLOBAL(pressure_block_toggle);
QTX_GLOBAL(bombs_allowed);
QTX_GLOBAL(spitter_palette);
QTX_GLOBAL(bomb_trail_alt_blend);
QTX_GLOBAL(pressure_shadow_color);
QTX_GLOBAL(flip_step_end_step);
QTX_GLOBAL(boundary_x_expand);
QTX_GLOBAL(boundary_y_expand);
QTX_GLOBAL(hurry_main_rectangle);
QTX_GLOBAL(hurry_safe_rectangle);
QTX_GLOBAL(hurry_main_rectangle_with_nonzero_zones);
QTX_GLOBAL(pressure_event);
QTX_GLOBAL(midair_wrap_additional_scr);
QTX_GLOBAL(pressure_drop_additional_scr);
QTX_GLOBAL(bomb_explosion_additional_scr);
QTX_GLOBAL(bomb_place_additional_scr);
QTX_GLOBAL(wet_floor_mode);
QTX_GLOBAL(low_gravity_mode);
QTX_GLOBAL(belt_direction_flipped);
QTX_GLOBAL(treasury_mode);
QTX_GLOBAL(yellow_zizir_kicked_block);
QTX_GLOBAL(bombsoundlock_time);
QTX_GLOBAL(bombsoundlock);
// Battle settings and the rule's hooks.
QTX_GLOBAL(battle_time);
QTX_GLOBAL(battle_time_hurry);
QTX_GLOBAL(battle_time_hurry_end);
QTX_GLOBAL(battle_time_hurry_midway);
QTX_GLOBAL(battle_sudden_death);
QTX_GLOBAL(revenge_time_lock);
QTX_GLOBAL(bomb_wrap_time_lock);
QTX_GLOBAL(battle_mode);
QTX_GLOBAL(battle_revenge_bomber);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(game_rule_room_start);
QTX_GLOBAL(game_rule_step);
QTX_GLOBAL(game_active);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(bomber_team);
QTX_SCRIPT_INDEX(null_script);
QTX_SCRIPT_INDEX(bmbr_state_filler);

namespace {

// --- Create --------------------------------------------------------------------------

void clock_and_bounds() {
  time_countdown = true;
  if (battle_time <= 30) time_countdown = false;
  time_countdown_seconds = battle_time;
  time_countdown_frames = 60.0;
  time_countdown_freeze = false;
  revenge_lock = revenge_time_lock;
  bomb_wrap_lock = bomb_wrap_time_lock;
  if (bomb_wrap_lock > 0) instance_create_depth(0, 0, 0, obj_bomb_wrap_lock_display);
  time_countdown_hurry_start = battle_time_hurry;
  time_countdown_hurry_end = battle_sudden_death > 0 ? battle_time_hurry_end : battle_time_hurry_midway;
  cocoa_zizir_aid_frames = 60.0;
  cocoa_zizir_aid = 0.0;
  camera_cling_x = 0.0;
  camera_cling_y = 0.0;
}

void revenge_borders_and_play_area() {
  revenge_allowed = battle_mode && battle_revenge_bomber > 0 ? 1 : 0;
  revenge_border_l = 48.0;
  revenge_border_u = 48.0;
  revenge_border_r = room_width - 48;
  revenge_border_d = room_height - 48;
  play_area_l = revenge_border_l;
  play_area_r = revenge_border_r;
  play_area_u = revenge_border_u;
  play_area_d = revenge_border_d;
}

// Every cell of the room's tile grid with its own array of 40 empty slots.
void occupancy_grids() {
  V w = round(room_width / 16), h = round(room_height / 16);
  for (V i = 0.0; i < w; ++i) {
    for (V j = 0.0; j < h; ++j) {
      bomber_grid[i][j] = array_create(40, -9);
      bomber_grid_any[i][j] = -9;
    }
  }
}

void match_switches() {
  player_outline = 0.0;
  player_auto_respawn = 0.0;
  player_explosion_stun = 0.0;
  pressure_block_toggle = 1.0;
  bombs_allowed = 1.0;
  spitter_palette = 0.0;
  bomb_trail_alt_blend = 0.0;
  pressure_shadow_color = 1052720.0;
  flip_step_end_step = 0.0;
  boundary_x_expand = 0.0;
  boundary_y_expand = 0.0;
  hurry_main_rectangle = -1.0;
  hurry_safe_rectangle = -1.0;
  hurry_main_rectangle_with_nonzero_zones = 0.0;
  pressure_event = method(self(), null_script_index);
  midair_wrap_additional_scr = -1.0;
  pressure_drop_additional_scr = -1.0;
  bomb_explosion_additional_scr = -1.0;
  bomb_place_additional_scr = array();
  wet_floor_mode = false;
  low_gravity_mode = false;
  belt_direction_flipped = false;
  treasury_mode = 0.0;
  yellow_zizir_kicked_block = obj_kicked_soft;
}

// The room's marker of one revenge border: its position (x or y) plus
// offset, else the border as it was.
V border_from_marker(const V& marker, const V& border, bool vertical, const V& offset) {
  V result = border;
  QTX_WITH(instance_find(marker, 0)) result = (vertical ? V(y) : V(x)) + offset;
  return result;
}

void revenge_border_markers() {
  revenge_border_u = border_from_marker(obj_revenge_border_u, revenge_border_u, true, 0);
  revenge_border_l = border_from_marker(obj_revenge_border_l, revenge_border_l, false, 0);
  revenge_border_d = border_from_marker(obj_revenge_border_d, revenge_border_d, true, 16);
  revenge_border_r = border_from_marker(obj_revenge_border_r, revenge_border_r, false, 16);
  QTX_WITH(obj_revenge_border_u) instance_destroy();
  QTX_WITH(obj_revenge_border_r) instance_destroy();
  QTX_WITH(obj_revenge_border_l) instance_destroy();
  QTX_WITH(obj_revenge_border_d) instance_destroy();
}

void controller_fields() {
  win_animation_all = 0.0;
  context_animation_all = 0.0;
  lose_animation_all = 0.0;
  timer = 0.0;
  ptimer = 0.0;
  time = 60.0;
  state = int64_t{0};
  random_item_state_proceed = false;
  state_init = 0.0;
  RanItem_results = array();
}

// A conveyor-belt animation when the "Belt" layer holds a belt tile (79).
void conveyor_belts() {
  if (!layer_exists("Belt")) return;
  V map = layer_tilemap_get_id("Belt");
  V found = false;
  for (V i = 0.0; i < room_width / 16 && !found; ++i) {
    for (V j = 0.0; j < room_height / 16; ++j) {
      if (tilemap_get(map, i, j) == 79) {
        found = true;
        break;
      }
    }
  }
  if (found && !instance_exists(obj_map_belt_animation)) instance_create(0, 0, obj_map_belt_animation);
}

// The design layer "SolidSoft" becomes layout markers, then goes.
void solid_soft_markers() {
  if (!layer_exists("SolidSoft")) return;
  V markers = array(-1, obj_md_no_solid, obj_md_soft_block, obj_md_solidsoft3, obj_md_solidsoft4, obj_md_solidsoft5,
                    obj_md_no_spawn, -1, obj_md_solidsoft8);
  V map = layer_tilemap_get_id("SolidSoft");
  for (V i = 0.0; i < room_width / 16; ++i) {
    for (V j = 0.0; j < room_height / 16; ++j) {
      V v = tilemap_get(map, i, j);
      if (v == 7) {
        instance_create(i * 16, j * 16, obj_md_solidsoft5);
        instance_create(i * 16, j * 16, obj_md_solidsoft7);
      } else if (v >= 1 && v <= 8 && v == floor(v)) {
        instance_create(i * 16, j * 16, markers[v]);
      }
    }
  }
  layer_destroy("SolidSoft");
}

// The side panel on the controller's own layer; in a room without layers
// at the controller's depth.
void side_panel() {
  if (layer >= 0)
    instance_create_layer(0, 0, layer, obj_sidepanel);
  else
    instance_create_depth(0, 0, depth, obj_sidepanel);
}

// --- End of a match: the animations the rule asks for -------------------------------

void freeze_bomber() {
  merger_countdown = min(merger_countdown, 2);
  control_lock = 32.0;
  taunt_speed = 1.0;
}

void celebrate(const V& sprite) {
  invincible = -1.0;
  can_interact = 0.0;
  impervious = true;
  bmbr_set_sprite(sprite);
  bmbr_activate_state(bmbr_state_filler_index);
}

V is_winner() {
  if (battle_winner < 0) return false;
  if (team_battle && bomber_team[battle_winner] == bomber_team[player]) return true;
  return V(battle_winner == player);
}

void end_of_match_animations() {
  if (win_animation_all) {
    revenge_allowed = 0.0;
    QTX_WITH(obj_bomber) {
      freeze_bomber();
      if (can_walk && can_bomb) celebrate(5);
    }
  }
  if (context_animation_all) {
    revenge_allowed = 0.0;
    QTX_WITH(obj_bomber) {
      freeze_bomber();
      if (can_walk && can_bomb) celebrate(is_winner() ? 5 : 6);
    }
  }
  if (lose_animation_all) {
    revenge_allowed = 0.0;
    QTX_WITH(obj_bomber) {
      freeze_bomber();
      if (can_walk && can_bomb) {
        invincible = -1.0;
        can_ground = 0.0;
        can_interact = 0.0;
        bmbr_set_sprite(6);
        bmbr_activate_state(bmbr_state_filler_index);
      }
    }
  }
}

// --- The tick ----------------------------------------------------------------------

void simulate_frame() {
  dt = 1.0;
  ptimer = timer;
  timer += 1;
  game_update_frame();
}

void advance_simulation() {
  if (!is_online_play()) {
    simulate_frame();
    return;
  }
  if (dot(obj_online, game_frame) < 0) {
    for (V i = 0.0; i < 3; ++i) {
      dt = 1.0;
      ptimer = timer;
      timer += 1;
      random_set_seed(V(dot(obj_online, start_seed))[3]);
      game_update_frame();
    }
    dot(obj_online, game_frame) = 3;
  } else {
    net_frame_execution();
  }
}

void pause_request() {
  if (is_online_play() || instance_exists(obj_demo_controller) || instance_exists(obj_fade_out)) return;
  if (!game_active || !ginput_pressed(4)) return;
  if (instance_exists(obj_pause) || instance_exists(obj_pause_lock)) return;
  pause = 1.0;
  instance_create_depth(0, 0, 0, obj_pause);
  visible = true;
}

}  // namespace

QTX_EVENT(obj_control, Create_0) {
  pause = 0.0;
  paused_objects = ds_list_create();
  ai_decision_limit = 0.0;
  ai_pathfinding_limit = 0.0;
  A_star_limit = 0.0;
  tile_danger_cycle = 0.0;
  tile_danger_cycle_x = array(1, 0, 1, 0);
  tile_danger_cycle_y = array(1, 1, 0, 0);
  tile_danger_w = floor(room_width / 16);
  tile_danger_h = floor(room_height / 16);
  stage_width = floor(room_width / 16) - 1;
  stage_height = floor(room_height / 16) - 1;
  online_game_speed = 1.0;
  online_game_start = 0.0;
  current_frame = 0.0;
  rain_state_down = 0.0;
  rain_state_warn = 0.0;
  time_flux = 1.0;
  time_flux_pending_change_target = 1.0;
  time_flux_pending_change_frames_left = 300.0;
  score_chain_i = 0.0;
  score_chain = array_create(256, 0);
  clock_and_bounds();
  revenge_borders_and_play_area();
  occupancy_grids();
  match_switches();
  revenge_border_markers();
  controller_fields();
  treasury_mode = 0.0;
  conveyor_belts();
  bombsoundlock_time = 0.0;
  bombsoundlock = array_create(11, 0);
  solid_soft_markers();
  if (layer_exists("Paint")) instance_create(0, 0, obj_paint_controller);
  if (is_online_play()) {
    instance_create_depth(0, 0, -room_height, obj_online_waiting_for_other_players);
    netsec_obj_control_create();
  }
  if (healthbar_mode) instance_create_depth(0, 0, 0, obj_healthbar_matchstart_fillup);
  if (!instance_exists(obj_battle_map_crawler) && room != room_asset(rm_itemhelp)) side_panel();
  alarm[0] = 60.0;
  ai_smartass_cycle = irandom_range(5, 10);
  ai_smastass_cycle_last_playerno = 0.0;
  ai_smartass_number = 4.0;
  return V();
}

QTX_EVENT(obj_control, Other_4) {
  if (room == room_asset(rm_itemhelp)) {
    rule_itemhelp_room_start();
    return V();
  }
  script_execute(game_rule);
  script_execute(game_rule_room_start);
  return V();
}

QTX_EVENT(obj_control, Other_5) {
  time_flux = 1.0;
  time_flux_pending_change_target = 1.0;
  time_flux_pending_change_frames_left = 300.0;
  rain_state_down = 0.0;
  rain_state_warn = 0.0;
  flip_step_end_step = 0.0;
  instance_destroy();
  return V();
}

QTX_EVENT(obj_control, Destroy_0) {
  if (is_online_play()) netsec_obj_control_destroy();
  ds_list_destroy(paused_objects);
  return V();
}

// The tick: AI budgets, the simulated frames, the rule step (seeing timer
// after the frames and ptimer from before them) and the pause request.
QTX_EVENT(obj_control, Other_10) {
  ai_decision_limit = 2.0;
  ai_pathfinding_limit = 1.0;
  A_star_limit = 2.0;
  rptimer = ptimer;
  advance_simulation();
  if (room == room_asset(rm_itemhelp)) return V();
  V p = ptimer;
  ptimer = rptimer;
  script_execute(game_rule_step);
  ptimer = p;
  pause_request();
  return V();
}

QTX_EVENT(obj_control, Step_2) {
  if (!is_online_play() && !flip_step_end_step) event_user(0);
  return V();
}

QTX_EVENT(obj_control, Step_0) {
  if (is_online_play() && state == 1) {
    random_item_state_proceed = true;
    for (V i = 0.0; i < instance_number(obj_bomber); ++i) {
      if (dot(instance_find(obj_bomber, i), spr) != 3) {
        random_item_state_proceed = false;
        break;
      }
    }
    if (random_item_state_proceed) {
      for (V i = 0.0; i < instance_number(obj_remote_bomber); ++i) {
        if (dot(instance_find(obj_remote_bomber, i), spr) != 3) {
          random_item_state_proceed = false;
          break;
        }
      }
    }
  }
  if (random_item_state_proceed && state == 1) state = int64_t{2};
  if (flip_step_end_step) event_user(0);
  return V();
}

QTX_EVENT(obj_control, Step_1) {
  bombsoundlock_time += 1;
  camera_set_view_pos(view_get_camera(view_current), camera_cling_x, camera_cling_y);
  end_of_match_animations();
  return V();
}
