// The game variable defaults: every variable with its first value and
// kind, every global array with its shape, gamevar_init's order where it
// counts, and the wrap passages as 1-D tables.
#include <string>
#include <utility>
#include <vector>

#include "tests/game/core/TablesFixture.h"

namespace {

class GameVarsTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    Script("gamevar_init");
  }
  static uint32_t KindOf(const char* name) { return Global(name).Kind(); }
};

TEST_F(GameVarsTest, ScalarsStartWithTheirValuesAsReals) {
  const std::pair<const char*, double> scalars[] = {
      {"game_map_w", 56}, {"game_map_h", 48}, {"healthbar_default", 32}, {"healthbar_revenge", 16},
      {"healthbar_emergency", 16}, {"healthbar_max", 160}, {"respawn_time_default", 1}, {"respawn_time_increase", 1},
      {"healthbar_mode", 1}, {"bomb_fuse", 0}, {"speed_scaling", 0}, {"skull_type", 1}, {"skull_time", 1},
      {"max_bombs", 15}, {"max_speed", 10}, {"max_fire_range", 15}, {"power_fire_range", 15}, {"player_carry", 1},
      {"item_proof", 1}, {"item_scatter", 1}, {"revenge_type", 4}, {"revenge_time_lock", 0}, {"revenge_hp", 1},
      {"special_bomb_limit", 1}, {"explosion_type", 0}, {"pressure_power", 1}, {"carry_bomb_timer", 1},
      {"inv_frame_bomb", 1}, {"bomb_wrap_time_lock", 0}, {"bomb_domino", 1}, {"bomb_knockout", 1},
      {"power_glove_range", 0}, {"stun_item_loss", 2}, {"ko_panel_clear", 1}, {"ko_item_loss", 1}, {"hyper_goal", 3},
      {"hyper_target", 5}, {"smart_crown", 1}, {"crown_scatter", 0}, {"rule_type", 0}, {"respawn_time_max", 8},
      {"battle_mode", 0}, {"game_active", 1}, {"battle_wide", 0}, {"battle_room", -1}, {"battle_target_room", -1},
      {"full_power_stage", 0}, {"quick_battle_in_progress", 0}, {"battle_match", 1}, {"battle_winner", -1},
      {"timer_delta", 1}, {"battle_rule_type", 0}, {"battle_cpu_level", 3}, {"battle_match_win", 3},
      {"battle_time", 160}, {"battle_time_hurry", 60}, {"battle_time_hurry_midway", 30},
      {"battle_time_hurry_end", 5}, {"battle_sudden_death", 1}, {"battle_shuffle", 1}, {"battle_revenge_bomber", 2},
      {"battle_bonus", 0}, {"battle_healthbar_mode", 0}, {"battle_bomb_fuse", 0}, {"battle_speed_scaling", 0},
      {"battle_player_carry", 1}, {"battle_skull_type", 0}, {"battle_skull_time", 0}, {"battle_item_proof", 1},
      {"battle_item_scatter", 1}, {"battle_revenge_type", 4}, {"battle_revenge_time_lock", 0},
      {"battle_special_bomb_limit", 1}, {"battle_explosion_type", 0}, {"battle_pressure_power", 1},
      {"battle_carry_bomb_timer", 1}, {"battle_inv_frame_bomb", 1}, {"battle_bomb_wrap_time_lock", 0},
      {"battle_bomb_domino", 1}, {"battle_bomb_knockout", 1}, {"battle_power_glove_range", 0},
      {"battle_stun_item_loss", 2}, {"battle_ko_panel_clear", 1}, {"battle_ko_item_loss", 1},
      {"battle_hyper_goal", 3}, {"battle_hyper_target", 5}, {"battle_smart_crown", 1}, {"battle_crown_scatter", 0},
      {"battle_respawn_time_max", 8}, {"battle_revenge_hp", 1}, {"battle_max_bombs", 15},
      {"battle_max_fire_range", 15}, {"battle_max_speed", 10}, {"battledefault_max_bombs", 15},
      {"battledefault_max_fire_range", 15}, {"battledefault_max_speed", 10}, {"item_zizir_min", 4},
      {"item_zizir_max", 8}, {"map_soft_number", 96}, {"max_item_on_stage", 96}, {"steed_item_permitted", 1},
      {"wide_arena", 0}, {"zone_push_adapt", 1}, {"bomb_chain_fuse", 3}, {"rain_state_down", 0},
      {"rain_state_warn", 0}, {"time_flux", 1}, {"time_flux_pending_change_target", 1},
      {"time_flux_pending_change_frames_left", 300}, {"obj_priority_iter", 0}, {"obj_priority_iter_delta", 0.004},
      {"npc_Astar_field_ground", -1}, {"npc_Astar_field_hover", -1},
  };
  for (const auto& [name, value] : scalars) {
    EXPECT_EQ(KindOf(name), static_cast<uint32_t>(VALUE_REAL)) << name;
    EXPECT_EQ(Global(name).Num(), value) << name;
  }
  EXPECT_EQ(Global("active_map_w").Num(), 56);
  EXPECT_EQ(Global("active_map_h").Num(), 48);
  EXPECT_EQ(Global("active_map_w_minus_1").Num(), 55);
  EXPECT_EQ(Global("active_map_h_minus_1").Num(), 47);
  for (const char* name : {"team_battle", "wide_changed", "rules_changed", "map_config_called", "generic_pressure",
                           "nes_mode"}) {
    EXPECT_EQ(KindOf(name), static_cast<uint32_t>(VALUE_BOOL)) << name;
    EXPECT_FALSE(static_cast<bool>(Global(name))) << name;
  }
  EXPECT_EQ(Text(Global("battle_stage")), "");
  const V music = Global("map_music");
  ASSERT_EQ(Length(music), 4);
  EXPECT_EQ(Text(music[0]), "saturn");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Text(music[i]), "") << i;
}

// The survival rule is named but not installed: the five hooks hold the
// empty script, and no rule script ran.
TEST_F(GameVarsTest, RuleHooksNameScriptsWithoutRunningThem) {
  EXPECT_EQ(Global("game_rule").Num(), ScriptIndex("rule_battle_survival"));
  for (const char* hook : {"game_rule_room_start", "game_rule_step", "game_rule_post_frame", "game_rule_clock_update",
                           "game_rule_ko"})
    EXPECT_EQ(Global(hook).Num(), ScriptIndex("null_script")) << hook;
  EXPECT_EQ(ConsoleText().find("stub script rule_battle_survival"), std::string::npos);
  EXPECT_EQ(ConsoleText().find("stub script null_script"), std::string::npos);
}

TEST_F(GameVarsTest, PerPlayerArraysHave32SlotsAndTheirMatrices) {
  const std::pair<const char*, double> slots[] = {
      {"bomber_score", 0},       {"bomber_rank", 4},           {"bomber_character", -1}, {"bomber_palette", 0},
      {"bomber_team", -1},       {"bomber_online_control", -1}, {"bomber_online_remote", -4},
      {"bomber_health", 32},     {"bomber_next_respawn", 1},   {"bomber_victory", 0},    {"bomber_sd", 0},
      {"bomber_total_sd", 0},    {"bomber_npc_killed", 0},
  };
  for (const auto& [name, value] : slots) {
    const std::vector<double> entries = ArrayOf(Global(name));
    EXPECT_EQ(entries, std::vector<double>(32, value)) << name;
  }
  for (const char* name : {"bomber_active", "bomber_cpu"}) {
    ASSERT_EQ(Length(Global(name)), 32) << name;
    EXPECT_EQ(V(Global(name)[31]).Kind(), static_cast<uint32_t>(VALUE_BOOL)) << name;
    EXPECT_FALSE(static_cast<bool>(Global(name)[0])) << name;
  }
  ASSERT_EQ(Length(Global("bomber_handicap_steed")), 32);
  EXPECT_EQ(V(Global("bomber_handicap_steed")[5]).Kind(), static_cast<uint32_t>(VALUE_INT64));
  // [p][k] over 128 item kinds; [p][q] over the 32 players.
  ASSERT_EQ(Length(Global("bomber_handicap")), 32);
  EXPECT_EQ(ArrayOf(Global("bomber_handicap")[0]), std::vector<double>(128, 0));
  EXPECT_EQ(V(Global("bomber_handicap")[31][127]).Num(), 0);
  for (const char* name : {"bomber_ko1", "bomber_revenge_ko", "bomber_total_ko", "bomber_total_revenge_ko"}) {
    ASSERT_EQ(Length(Global(name)), 32) << name;
    EXPECT_EQ(ArrayOf(Global(name)[31]), std::vector<double>(32, 0)) << name;
  }
  EXPECT_EQ(ArrayOf(Global("team_victory")), std::vector<double>(6, 0));
  // Every slot's statistics reset: health and respawn delay from their
  // defaults, counters at 0, no result line.
  ASSERT_EQ(Length(Global("bomber_health")), 32);
  for (int p = 0; p < 32; ++p) {
    EXPECT_EQ(V(Global("bomber_health")[p]).Num(), 32) << p;
    EXPECT_EQ(V(Global("bomber_next_respawn")[p]).Num(), 1) << p;
    EXPECT_EQ(V(Global("bomberstat_bombset")[p]).Num(), 0) << p;
    EXPECT_EQ(Text(Global("bomberstat_result_text")[p]), "") << p;
  }
}

TEST_F(GameVarsTest, ItemZoneAndPassageTablesAreFlatTablesOfTheirSize) {
  const struct {
    const char* name;
    int32_t size;
    double value;
  } tables[] = {
      {"random_item_possibility", 128, 0}, {"random_zizir_possibility", 32, 1}, {"item_spawn_setting", 128, 0},
      {"item_zizir_in_egg", 32, 1},        {"zone_push_x", 32, 0},              {"zone_push_y", 32, 0},
      {"zone_push_z", 32, 0},              {"zone_base_depth", 32, 0},          {"zone_base_dynamic_depth", 32, 0},
      {"zone_object", 32, -4},             {"passage_dx", 32, 0},               {"passage_dy", 32, 0},
      {"passage_dz", 32, 0},               {"passage_wrap", 32, 0},
  };
  for (const auto& t : tables) {
    const V array = Global(t.name);
    ASSERT_EQ(Length(array), t.size) << t.name;
    // One number per entry: a passage is an index, not a grid cell.
    for (int32_t i = 0; i < t.size; ++i) EXPECT_EQ(array[i].Kind(), static_cast<uint32_t>(VALUE_REAL)) << t.name;
    EXPECT_EQ(ArrayOf(array), std::vector<double>(static_cast<size_t>(t.size), t.value)) << t.name;
  }
}

TEST_F(GameVarsTest, StageGridArraysAre56By48) {
  const struct {
    const char* name;
    double value;
    uint32_t kind;
  } grids[] = {
      {"tile_map_kind0", 0, VALUE_INT64},
      {"tile_map_kind1", 0, VALUE_INT64},
      {"tile_map_kind2", 0, VALUE_INT64},
      {"tile_map_cart", -1, VALUE_REAL},
      {"tile_map_pipe", 0, VALUE_REAL},
      {"tile_map_ceiling", 0, VALUE_REAL},
      {"tile_map_param0", 0, VALUE_REAL},
      {"tile_map_param1", 0, VALUE_REAL},
      {"tile_map_param2", 0, VALUE_REAL},
      {"tile_map_dir0", 0, VALUE_REAL},
      {"tile_map_dir1", 0, VALUE_REAL},
      {"tile_map_dir2", 0, VALUE_REAL},
      {"tile_map_object0", -4, VALUE_REAL},
      {"tile_map_object1", -4, VALUE_REAL},
      {"tile_map_object2", -4, VALUE_REAL},
      {"tile_map_danger", 0, VALUE_REAL},
      {"tile_map_danger_dir", -1, VALUE_REAL},
      {"tile_map_danger_update", 0, VALUE_REAL},
      {"tile_map_danger_object", -4, VALUE_REAL},
      {"tile_map_zone", 0, VALUE_REAL},
      {"tile_map_explosion_redirect_src", -1, VALUE_REAL},
      {"tile_map_explosion_redirect_des", -1, VALUE_REAL},
      {"tile_map_free", 1, VALUE_REAL},
      {"tile_map_open_follow", 0, VALUE_REAL},
      {"tile_online_block", -1, VALUE_REAL},
      {"tile_online_block_object", -4, VALUE_REAL},
  };
  for (const auto& g : grids) {
    const V grid = Global(g.name);
    ASSERT_EQ(Length(grid), 56) << g.name;
    for (int32_t gx : {0, 27, 55}) {
      ASSERT_EQ(Length(grid[gx]), 48) << g.name << "[" << gx << "]";
      EXPECT_EQ(ArrayOf(grid[gx]), std::vector<double>(48, g.value)) << g.name;
    }
    EXPECT_EQ(V(grid[55][47]).Kind(), g.kind) << g.name;
  }
  EXPECT_TRUE(Reports().empty());
  // Past the grid: the read is an error.
  const V kinds = Global("tile_map_kind1");
  EXPECT_ANY_THROW((void)kinds[56]);
  const V column = kinds[0];
  EXPECT_ANY_THROW((void)column[48]);
  EXPECT_EQ(Reports().size(), 2u);
}

// Running it again puts every variable back.
TEST_F(GameVarsTest, ASecondRunRestoresTheDefaults) {
  SetGlobal("battle_time", V(99.0));
  SetGlobal("tile_map_kind1", V(2.0));
  SetGlobal("bomber_ko1", V());
  Script("gamevar_init");
  EXPECT_EQ(Global("battle_time").Num(), 160);
  const V kinds = Global("tile_map_kind1"), ko = Global("bomber_ko1");
  EXPECT_EQ(V(kinds[3][4]).Kind(), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(V(ko[1][2]).Num(), 0);
}

}  // namespace
