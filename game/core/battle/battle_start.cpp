#include "game/core/Battle.h"

// A battle begins: the live variables from the battle settings, the
// battle's tallies cleared, the first match.
QTX_SCRIPT_FILE(battle_start)
QTX_GLOBAL(battle_mode);
QTX_GLOBAL(game_rule);
QTX_GLOBAL(battle_match);
QTX_GLOBAL(bomber_victory);
QTX_GLOBAL(team_victory);
QTX_GLOBAL(bomber_ko1);
QTX_GLOBAL(bomber_revenge_ko);
QTX_GLOBAL(bomber_total_ko);
QTX_GLOBAL(bomber_total_revenge_ko);
QTX_GLOBAL(bomber_sd);
QTX_GLOBAL(bomber_total_sd);
QTX_GLOBAL(bomber_npc_killed);
QTX_SCRIPT_INDEX(rule_battle_survival);

namespace {

// Live variable <- battle setting, in this order.
const qtx::Global kLive[][2] = {
    {qtx::Global("wide_arena"), qtx::Global("battle_wide")},
    {qtx::Global("healthbar_mode"), qtx::Global("battle_healthbar_mode")},
    {qtx::Global("bomb_fuse"), qtx::Global("battle_bomb_fuse")},
    {qtx::Global("speed_scaling"), qtx::Global("battle_speed_scaling")},
    {qtx::Global("skull_type"), qtx::Global("battle_skull_type")},
    {qtx::Global("skull_time"), qtx::Global("battle_skull_time")},
    {qtx::Global("player_carry"), qtx::Global("battle_player_carry")},
    {qtx::Global("item_proof"), qtx::Global("battle_item_proof")},
    {qtx::Global("item_scatter"), qtx::Global("battle_item_scatter")},
    {qtx::Global("revenge_type"), qtx::Global("battle_revenge_type")},
    {qtx::Global("revenge_time_lock"), qtx::Global("battle_revenge_time_lock")},
    {qtx::Global("special_bomb_limit"), qtx::Global("battle_special_bomb_limit")},
    {qtx::Global("explosion_type"), qtx::Global("battle_explosion_type")},
    {qtx::Global("pressure_power"), qtx::Global("battle_pressure_power")},
    {qtx::Global("carry_bomb_timer"), qtx::Global("battle_carry_bomb_timer")},
    {qtx::Global("inv_frame_bomb"), qtx::Global("battle_inv_frame_bomb")},
    {qtx::Global("bomb_wrap_time_lock"), qtx::Global("battle_bomb_wrap_time_lock")},
    {qtx::Global("bomb_domino"), qtx::Global("battle_bomb_domino")},
    {qtx::Global("bomb_knockout"), qtx::Global("battle_bomb_knockout")},
    {qtx::Global("power_glove_range"), qtx::Global("battle_power_glove_range")},
    {qtx::Global("stun_item_loss"), qtx::Global("battle_stun_item_loss")},
    {qtx::Global("ko_panel_clear"), qtx::Global("battle_ko_panel_clear")},
    {qtx::Global("ko_item_loss"), qtx::Global("battle_ko_item_loss")},
    {qtx::Global("hyper_goal"), qtx::Global("battle_hyper_goal")},
    {qtx::Global("hyper_target"), qtx::Global("battle_hyper_target")},
    {qtx::Global("smart_crown"), qtx::Global("battle_smart_crown")},
    {qtx::Global("crown_scatter"), qtx::Global("battle_crown_scatter")},
    {qtx::Global("rule_type"), qtx::Global("battle_rule_type")},
    {qtx::Global("respawn_time_max"), qtx::Global("battle_respawn_time_max")},
    {qtx::Global("revenge_hp"), qtx::Global("battle_revenge_hp")},
    {qtx::Global("max_bombs"), qtx::Global("battle_max_bombs")},
    {qtx::Global("max_fire_range"), qtx::Global("battle_max_fire_range")},
    {qtx::Global("power_fire_range"), qtx::Global("battle_max_fire_range")},
    {qtx::Global("max_speed"), qtx::Global("battle_max_speed")},
};

void copy_live_variables() {
  for (const auto& row : kLive) row[0] = row[1].Get();
}

}  // namespace

QTX_SCRIPT(battle_start) {
  gameprop_reset();
  battle_mode = 1.0;
  if (string_pos("rule_battle_", script_get_name(game_rule)) == 0) game_rule = rule_battle_survival_index;
  copy_live_variables();
  battle_match = 0.0;
  for (V i = 0.0; i < 32; ++i) {
    bomber_victory[i] = 0.0;
    for (V j = 0.0; j < 32; ++j) {
      bomber_ko1[i][j] = 0.0;
      bomber_revenge_ko[i][j] = 0.0;
      bomber_total_ko[i][j] = 0.0;
      bomber_total_revenge_ko[i][j] = 0.0;
    }
    bomber_sd[i] = 0.0;
    bomber_total_sd[i] = 0.0;
    bomber_npc_killed[i] = 0.0;
  }
  for (V t = 0.0; t < 6; ++t) team_victory[t] = 0.0;
  battle_start_next_match();
  return V();
}
