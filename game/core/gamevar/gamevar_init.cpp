#include <cstdint>

#include "game/core/Battle.h"
#include "game/core/Gamevar.h"

QTX_SCRIPT_FILE(gamevar_init)
QTX_GLOBAL(game_map_w);
QTX_GLOBAL(game_map_h);
QTX_GLOBAL(healthbar_default);
QTX_GLOBAL(healthbar_revenge);
QTX_GLOBAL(healthbar_emergency);
QTX_GLOBAL(healthbar_max);
QTX_GLOBAL(respawn_time_default);
QTX_GLOBAL(respawn_time_increase);
QTX_GLOBAL(respawn_time_max);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(bomb_fuse);
QTX_GLOBAL(speed_scaling);
QTX_GLOBAL(skull_type);
QTX_GLOBAL(skull_time);
QTX_GLOBAL(max_bombs);
QTX_GLOBAL(max_speed);
QTX_GLOBAL(max_fire_range);
QTX_GLOBAL(power_fire_range);
QTX_GLOBAL(player_carry);
QTX_GLOBAL(item_proof);
QTX_GLOBAL(item_scatter);
QTX_GLOBAL(revenge_type);
QTX_GLOBAL(revenge_time_lock);
QTX_GLOBAL(revenge_hp);
QTX_GLOBAL(special_bomb_limit);
QTX_GLOBAL(explosion_type);
QTX_GLOBAL(pressure_power);
QTX_GLOBAL(carry_bomb_timer);
QTX_GLOBAL(inv_frame_bomb);
QTX_GLOBAL(bomb_wrap_time_lock);
QTX_GLOBAL(bomb_domino);
QTX_GLOBAL(bomb_knockout);
QTX_GLOBAL(power_glove_range);
QTX_GLOBAL(stun_item_loss);
QTX_GLOBAL(ko_panel_clear);
QTX_GLOBAL(ko_item_loss);
QTX_GLOBAL(hyper_goal);
QTX_GLOBAL(hyper_target);
QTX_GLOBAL(smart_crown);
QTX_GLOBAL(crown_scatter);
QTX_GLOBAL(battle_mode);
QTX_GLOBAL(game_active);
QTX_GLOBAL(battle_wide);
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(battle_target_room);
QTX_GLOBAL(full_power_stage);
QTX_GLOBAL(quick_battle_in_progress);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(game_rule_room_start);
QTX_GLOBAL(game_rule_step);
QTX_GLOBAL(game_rule_post_frame);
QTX_GLOBAL(game_rule_clock_update);
QTX_GLOBAL(game_rule_ko);
QTX_GLOBAL(rule_type);
QTX_GLOBAL(battle_rule_type);
QTX_GLOBAL(battle_cpu_level);
QTX_GLOBAL(battle_match_win);
QTX_GLOBAL(battle_time);
QTX_GLOBAL(battle_time_hurry);
QTX_GLOBAL(battle_time_hurry_midway);
QTX_GLOBAL(battle_time_hurry_end);
QTX_GLOBAL(battle_sudden_death);
QTX_GLOBAL(battle_shuffle);
QTX_GLOBAL(battle_revenge_bomber);
QTX_GLOBAL(battle_bonus);
QTX_GLOBAL(battle_healthbar_mode);
QTX_GLOBAL(battle_bomb_fuse);
QTX_GLOBAL(battle_speed_scaling);
QTX_GLOBAL(battle_player_carry);
QTX_GLOBAL(battle_skull_type);
QTX_GLOBAL(battle_skull_time);
QTX_GLOBAL(battle_item_proof);
QTX_GLOBAL(battle_item_scatter);
QTX_GLOBAL(battle_revenge_type);
QTX_GLOBAL(battle_revenge_time_lock);
QTX_GLOBAL(battle_special_bomb_limit);
QTX_GLOBAL(battle_explosion_type);
QTX_GLOBAL(battle_pressure_power);
QTX_GLOBAL(battle_carry_bomb_timer);
QTX_GLOBAL(battle_inv_frame_bomb);
QTX_GLOBAL(battle_bomb_wrap_time_lock);
QTX_GLOBAL(battle_bomb_domino);
QTX_GLOBAL(battle_bomb_knockout);
QTX_GLOBAL(battle_power_glove_range);
QTX_GLOBAL(battle_stun_item_loss);
QTX_GLOBAL(battle_ko_panel_clear);
QTX_GLOBAL(battle_ko_item_loss);
QTX_GLOBAL(battle_hyper_goal);
QTX_GLOBAL(battle_hyper_target);
QTX_GLOBAL(battle_smart_crown);
QTX_GLOBAL(battle_crown_scatter);
QTX_GLOBAL(battle_respawn_time_max);
QTX_GLOBAL(battle_revenge_hp);
QTX_GLOBAL(battle_max_bombs);
QTX_GLOBAL(battle_max_fire_range);
QTX_GLOBAL(battle_max_speed);
QTX_GLOBAL(battledefault_max_bombs);
QTX_GLOBAL(battledefault_max_fire_range);
QTX_GLOBAL(battledefault_max_speed);
QTX_GLOBAL(bomber_score);
QTX_GLOBAL(bomber_rank);
QTX_GLOBAL(battle_match);
QTX_GLOBAL(battle_winner);
QTX_GLOBAL(team_battle);
QTX_GLOBAL(team_victory);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_character);
QTX_GLOBAL(bomber_palette);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(bomber_cpu);
QTX_GLOBAL(bomber_online_control);
QTX_GLOBAL(bomber_online_remote);
QTX_GLOBAL(bomber_health);
QTX_GLOBAL(bomber_next_respawn);
QTX_GLOBAL(bomber_handicap);
QTX_GLOBAL(bomber_handicap_steed);
QTX_GLOBAL(bomber_victory);
QTX_GLOBAL(bomber_ko1);
QTX_GLOBAL(bomber_revenge_ko);
QTX_GLOBAL(bomber_total_ko);
QTX_GLOBAL(bomber_total_revenge_ko);
QTX_GLOBAL(bomber_sd);
QTX_GLOBAL(bomber_total_sd);
QTX_GLOBAL(bomber_npc_killed);
QTX_GLOBAL(random_item_possibility);
QTX_GLOBAL(random_zizir_possibility);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_GLOBAL(wide_changed);
QTX_GLOBAL(rules_changed);
QTX_GLOBAL(map_config_called);
QTX_GLOBAL(wide_arena);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(item_zizir_in_egg);
QTX_GLOBAL(map_music);
QTX_GLOBAL(map_soft_number);
QTX_GLOBAL(max_item_on_stage);
QTX_GLOBAL(steed_item_permitted);
QTX_GLOBAL(generic_pressure);
QTX_GLOBAL(nes_mode);
QTX_GLOBAL(zone_push_adapt);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_GLOBAL(zone_base_depth);
QTX_GLOBAL(zone_base_dynamic_depth);
QTX_GLOBAL(zone_object);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);
QTX_GLOBAL(passage_wrap);
QTX_GLOBAL(is);
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_cart);
QTX_GLOBAL(tile_map_pipe);
QTX_GLOBAL(tile_map_ceiling);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_dir1);
QTX_GLOBAL(tile_map_dir2);
QTX_GLOBAL(tile_map_object0);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(tile_map_danger_dir);
QTX_GLOBAL(tile_map_danger_update);
QTX_GLOBAL(tile_map_danger_object);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(tile_map_explosion_redirect_src);
QTX_GLOBAL(tile_map_explosion_redirect_des);
QTX_GLOBAL(tile_map_free);
QTX_GLOBAL(tile_map_open_follow);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(bomb_chain_fuse);
QTX_GLOBAL(rain_state_down);
QTX_GLOBAL(rain_state_warn);
QTX_GLOBAL(time_flux);
QTX_GLOBAL(time_flux_pending_change_target);
QTX_GLOBAL(time_flux_pending_change_frames_left);
QTX_GLOBAL(obj_priority_iter);
QTX_GLOBAL(obj_priority_iter_delta);
QTX_GLOBAL(npc_Astar_field_ground);
QTX_GLOBAL(npc_Astar_field_hover);
QTX_GLOBAL(timer_delta);
QTX_SCRIPT_INDEX(rule_battle_survival);
QTX_SCRIPT_INDEX(null_script);

namespace {

void arena_size() {
  game_map_w = 56.0;
  game_map_h = 48.0;
}

void health_and_respawn() {
  healthbar_default = 32.0;
  healthbar_revenge = 16.0;
  healthbar_emergency = 16.0;
  healthbar_max = 160.0;
  respawn_time_default = 1.0;
  respawn_time_increase = 1.0;
  respawn_time_max = 8.0;
}

// The live rule values; battle_start copies the battle_* settings here.
void live_rules() {
  healthbar_mode = 1.0;
  bomb_fuse = 0.0;
  speed_scaling = 0.0;
  skull_type = 1.0;
  skull_time = 1.0;
  max_bombs = 15.0;
  max_speed = 10.0;
  max_fire_range = 15.0;
  power_fire_range = 15.0;
  player_carry = 1.0;
  item_proof = 1.0;
  item_scatter = 1.0;
  revenge_type = 4.0;
  revenge_time_lock = 0.0;
  revenge_hp = 1.0;
  special_bomb_limit = 1.0;
  explosion_type = 0.0;
  pressure_power = 1.0;
  carry_bomb_timer = 1.0;
  inv_frame_bomb = 1.0;
  bomb_wrap_time_lock = 0.0;
  bomb_domino = 1.0;
  bomb_knockout = 1.0;
  power_glove_range = 0.0;
  stun_item_loss = 2.0;
  ko_panel_clear = 1.0;
  ko_item_loss = 1.0;
  hyper_goal = 3.0;
  hyper_target = 5.0;
  smart_crown = 1.0;
  crown_scatter = 0.0;
}

void match_state() {
  battle_mode = 0.0;
  game_active = 1.0;
  battle_wide = 0.0;
  battle_stage = "";
  battle_room = -1.0;
  battle_target_room = -1.0;
  full_power_stage = 0.0;
  quick_battle_in_progress = 0.0;
}

// The survival rule's installer is named, not run: the hooks stay empty
// until a battle installs its rule.
void rule_hooks() {
  game_rule = rule_battle_survival_index;
  game_rule_room_start = null_script_index;
  game_rule_step = null_script_index;
  game_rule_post_frame = null_script_index;
  game_rule_clock_update = null_script_index;
  game_rule_ko = null_script_index;
  rule_type = 0.0;
}

// What the battle-configuration pages show and the settings buffer saves.
void battle_settings() {
  battle_rule_type = 0.0;
  battle_cpu_level = 3.0;
  battle_match_win = 3.0;
  battle_time = 160.0;
  battle_time_hurry = 60.0;
  battle_time_hurry_midway = 30.0;
  battle_time_hurry_end = 5.0;
  battle_sudden_death = 1.0;
  battle_shuffle = 1.0;
  battle_revenge_bomber = 2.0;
  battle_bonus = 0.0;
  battle_healthbar_mode = 0.0;
  battle_bomb_fuse = 0.0;
  battle_speed_scaling = 0.0;
  battle_player_carry = 1.0;
  battle_skull_type = 0.0;
  battle_skull_time = 0.0;
  battle_item_proof = 1.0;
  battle_item_scatter = 1.0;
  battle_revenge_type = 4.0;
  battle_revenge_time_lock = 0.0;
  battle_special_bomb_limit = 1.0;
  battle_explosion_type = 0.0;
  battle_pressure_power = 1.0;
  battle_carry_bomb_timer = 1.0;
  battle_inv_frame_bomb = 1.0;
  battle_bomb_wrap_time_lock = 0.0;
  battle_bomb_domino = 1.0;
  battle_bomb_knockout = 1.0;
  battle_power_glove_range = 0.0;
  battle_stun_item_loss = 2.0;
  battle_ko_panel_clear = 1.0;
  battle_ko_item_loss = 1.0;
  battle_hyper_goal = 3.0;
  battle_hyper_target = 5.0;
  battle_smart_crown = 1.0;
  battle_crown_scatter = 0.0;
  battle_respawn_time_max = 8.0;
  battle_revenge_hp = 1.0;
  battle_max_bombs = 15.0;
  battle_max_fire_range = 15.0;
  battle_max_speed = 10.0;
  battledefault_max_bombs = 15.0;
  battledefault_max_fire_range = 15.0;
  battledefault_max_speed = 10.0;
}

void scores_and_teams() {
  for (V p = 0; p < 32; ++p) {
    bomber_score[p] = 0.0;
    bomber_rank[p] = 4.0;
  }
  battle_match = 1.0;
  battle_winner = -1.0;
  team_battle = false;
  for (V t = 0; t < 6; ++t) team_victory[t] = 0.0;
}

void player_slots() {
  for (V p = 0; p < 32; ++p) {
    bomber_active[p] = false;
    bomber_character[p] = -1.0;
    bomber_palette[p] = 0.0;
    bomber_team[p] = -1.0;
    bomber_cpu[p] = false;
    bomber_online_control[p] = -1.0;
    bomber_online_remote[p] = -4.0;
    bomber_health[p] = 32.0;
    bomber_next_respawn[p] = respawn_time_default;
    for (V k = 0; k < 128; ++k) bomber_handicap[p][k] = 0.0;
    bomber_handicap_steed[p] = int64_t{0};
    bomber_victory[p] = 0.0;
    for (V q = 0; q < 32; ++q) {
      bomber_ko1[p][q] = 0.0;
      bomber_revenge_ko[p][q] = 0.0;
      bomber_total_ko[p][q] = 0.0;
      bomber_total_revenge_ko[p][q] = 0.0;
    }
    bomber_sd[p] = 0.0;
    bomber_total_sd[p] = 0.0;
    bomber_npc_killed[p] = 0.0;
    bomberstat_reset(p);
  }
}

void random_choices() {
  for (V k = 0; k < 128; ++k) random_item_possibility[k] = 0.0;
  for (V m = 0; m < 32; ++m) random_zizir_possibility[m] = 1.0;
}

void arena_geometry() {
  active_map_w = game_map_w;
  active_map_h = game_map_h;
  active_map_w_minus_1 = game_map_w - 1;
  active_map_h_minus_1 = game_map_h - 1;
  wide_changed = false;
  rules_changed = false;
  map_config_called = false;
  wide_arena = 0.0;
}

void spawn_settings() {
  for (V k = 0; k < 128; ++k) item_spawn_setting[k] = 0.0;
  item_zizir_min = 4.0;
  item_zizir_max = 8.0;
  for (V m = 0; m < 32; ++m) item_zizir_in_egg[m] = 1.0;
  map_music[0] = "saturn";
  map_music[1] = "";
  map_music[2] = "";
  map_music[3] = "";
  map_soft_number = 96.0;
  max_item_on_stage = 96.0;
  steed_item_permitted = 1.0;
  generic_pressure = false;
  nes_mode = false;
}

// Zones and wrap passages are tables of 32 entries, one per zone and
// per passage.
void zones_and_passages() {
  zone_push_adapt = 1.0;
  for (V z = 0; z < 32; ++z) {
    zone_push_x[z] = 0.0;
    zone_push_y[z] = 0.0;
    zone_push_z[z] = 0.0;
    zone_base_depth[z] = 0.0;
    zone_base_dynamic_depth[z] = 0.0;
    zone_object[z] = -4.0;
  }
  for (V i = 0; i < 32; ++i) {
    passage_dx[i] = 0.0;
    passage_dy[i] = 0.0;
    passage_dz[i] = 0.0;
    passage_wrap[i] = 0.0;
  }
}

// Every grid array is [gx][gy] over the whole map.
void stage_grid() {
  for (V gx = 0; gx < game_map_w; ++gx) {
    for (V gy = 0; gy < game_map_h; ++gy) {
      tile_map_kind0[gx][gy] = int64_t{0};
      tile_map_kind1[gx][gy] = int64_t{0};
      tile_map_kind2[gx][gy] = int64_t{0};
      tile_map_cart[gx][gy] = -1.0;
      tile_map_pipe[gx][gy] = 0.0;
      tile_map_ceiling[gx][gy] = 0.0;
      tile_map_param0[gx][gy] = 0.0;
      tile_map_param1[gx][gy] = 0.0;
      tile_map_param2[gx][gy] = 0.0;
      tile_map_dir0[gx][gy] = 0.0;
      tile_map_dir1[gx][gy] = 0.0;
      tile_map_dir2[gx][gy] = 0.0;
      tile_map_object0[gx][gy] = -4.0;
      tile_map_object1[gx][gy] = -4.0;
      tile_map_object2[gx][gy] = -4.0;
      tile_map_danger[gx][gy] = 0.0;
      tile_map_danger_dir[gx][gy] = -1.0;
      tile_map_danger_update[gx][gy] = 0.0;
      tile_map_danger_object[gx][gy] = -4.0;
      tile_map_zone[gx][gy] = 0.0;
      tile_map_explosion_redirect_src[gx][gy] = -1.0;
      tile_map_explosion_redirect_des[gx][gy] = -1.0;
      tile_map_free[gx][gy] = 1.0;
      tile_map_open_follow[gx][gy] = 0.0;
      tile_online_block[gx][gy] = -1.0;
      tile_online_block_object[gx][gy] = -4.0;
    }
  }
}

void gimmick_state() {
  bomb_chain_fuse = 3.0;
  rain_state_down = 0.0;
  rain_state_warn = 0.0;
  time_flux = 1.0;
  time_flux_pending_change_target = 1.0;
  time_flux_pending_change_frames_left = 300.0;
  obj_priority_iter = 0.0;
  obj_priority_iter_delta = 0.004;
  npc_Astar_field_ground = -1.0;
  npc_Astar_field_hover = -1.0;
}

}  // namespace

// Every game variable gets its first value and every global array its
// shape, before anything reads them.
QTX_SCRIPT(gamevar_init) {
  arena_size();
  health_and_respawn();
  live_rules();
  match_state();
  rule_hooks();
  battle_settings();
  scores_and_teams();
  player_slots();
  random_choices();
  timer_delta = 1.0;
  arena_geometry();
  spawn_settings();
  zones_and_passages();
  stage_grid();
  gimmick_state();
  return V();
}
