#include "game/core/Assets.h"
#include "game/core/Random.h"
#include "game/core/Rooms.h"
#include "game/menus/Menus.h"
#include "game/rules/Rules.h"

// A fresh configuration: survival with empty hooks, the random pools, the
// 32 player slots (the first six taking part, human where a device is
// set up) and every battle setting at its default.
QTX_SCRIPT_FILE(battlesettings_initial_state)
QTX_GLOBAL(quick_battle_in_progress);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(random_item_possibility);
QTX_GLOBAL(random_zizir_possibility);
QTX_GLOBAL(db_item_setting);
QTX_GLOBAL(bomber_active);
QTX_GLOBAL(bomber_character);
QTX_GLOBAL(bomber_palette);
QTX_GLOBAL(bomber_cpu);
QTX_GLOBAL(bomber_team);
QTX_GLOBAL(bomber_online_control);
QTX_GLOBAL(bomber_health);
QTX_GLOBAL(bomber_next_respawn);
QTX_GLOBAL(bomber_start_bomb);
QTX_GLOBAL(bomber_start_fire);
QTX_GLOBAL(bomber_start_speed);
QTX_GLOBAL(bomber_handicap);
QTX_GLOBAL(bomber_handicap_steed);
QTX_GLOBAL(healthbar_default);
QTX_GLOBAL(respawn_time_default);
QTX_GLOBAL(wide_changed);
QTX_GLOBAL(rules_changed);
QTX_GLOBAL(map_config_called);
QTX_GLOBAL(battle_wide);
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(team_battle);
#define SETTING_GLOBAL(name) QTX_GLOBAL(name);
BATTLE_SETTINGS(SETTING_GLOBAL)
#undef SETTING_GLOBAL
QTX_BUILTIN_VAR(room);
QTX_SCRIPT_INDEX(rule_battle_survival);
QTX_SCRIPT_INDEX(null_script);

QTX_SCRIPT(battlesettings_initial_state) {
  quick_battle_in_progress = 0.0;
  game_rule = rule_battle_survival_index;
  const V empty = null_script_index;
  rule_install_hooks(empty, empty, empty, empty, &empty);
  for (V i = 0; i < 128; ++i) random_item_possibility[i] = 0.0;
  for (V k = 0; k < ds_list_size(db_item_setting); ++k)
    random_item_possibility[floor(ds_list_find_value(db_item_setting, k))] = 1.0;
  random_item_possibility[13] = 1.0;
  random_item_possibility[0] = 1.0;
  for (V i = 0; i < 32; ++i) random_zizir_possibility[i] = 1.0;
  for (V i = 0; i < 32; ++i) {
    bomber_active[i] = false;
    bomber_character[i] = -1.0;
    bomber_palette[i] = 0.0;
    bomber_cpu[i] = true;
    bomber_team[i] = -1.0;
    bomber_online_control[i] = -1.0;
    bomber_health[i] = healthbar_default;
    bomber_next_respawn[i] = respawn_time_default;
    bomber_start_bomb[i] = 1.0;
    bomber_start_fire[i] = 2.0;
    bomber_start_speed[i] = 1.0;
    for (V j = 0; j < 128; ++j) bomber_handicap[i][j] = 0.0;
    bomber_handicap_steed[i] = 0.0;
  }
  for (V i = 0; i < 6; ++i) {
    bomber_active[i] = true;
    bomber_cpu[i] = !input_player_usable(i);
  }
  wide_changed = false;
  rules_changed = false;
  map_config_called = false;
  battle_wide = 0.0;
  battle_stage = "";
  battle_room = -1.0;
  team_battle = false;
  battle_cpu_level = 2.0;
  battle_match_win = 3.0;
  battle_time = 120.0;
  battle_time_hurry = 50.0;
  battle_time_hurry_midway = 30.0;
  battle_time_hurry_end = 5.0;
  battle_sudden_death = 1.0;
  battle_shuffle = 1.0;
  battle_revenge_bomber = 2.0;
  battle_bonus = 0.0;
  battle_healthbar_mode = 1.0;
  battle_bomb_fuse = 0.0;
  battle_speed_scaling = 0.0;
  battle_player_carry = is_online_play() || room == room_asset(rm_online_lobby) ? 0.0 : 1.0;
  battle_skull_type = 0.0;
  battle_skull_time = 0.0;
  battle_item_proof = 1.0;
  battle_item_scatter = 1.0;
  battle_revenge_type = 4.0;
  battle_revenge_time_lock = 0.0;
  battle_special_bomb_limit = 1.0;
  battle_explosion_type = 0.0;
  battle_pressure_power = 0.0;
  battle_carry_bomb_timer = 1.0;
  battle_inv_frame_bomb = 1.0;
  battle_bomb_wrap_time_lock = 0.0;
  battle_bomb_domino = 1.0;
  battle_bomb_knockout = 1.0;
  battle_power_glove_range = 0.0;
  battle_ko_panel_clear = 2.0;
  battle_ko_item_loss = 1.0;
  battle_hyper_goal = 3.0;
  battle_hyper_target = 5.0;
  battle_smart_crown = 1.0;
  battle_crown_scatter = 0.0;
  battle_rule_type = 0.0;
  battle_respawn_time_max = 8.0;
  battle_revenge_hp = 1.0;
  battle_max_bombs = 15.0;
  battle_max_fire_range = 15.0;
  battle_max_speed = 10.0;
  return V();
}
