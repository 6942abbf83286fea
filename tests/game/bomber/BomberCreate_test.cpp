// The bomber's Create and Destroy events, its small events and the second
// AI's per-bomber state.
#include <type_traits>

#include "game/bomber/BomberVars.h"
#include "tests/game/bomber/BomberObjectFixture.h"

namespace {

// Stand-ins of the tables' expressions, so that a row reads as a number.
namespace table {

// A default of the tables as a test reads it: a number, or nothing to
// compare for the rows whose default is an expression of the position or
// a new structure.
struct Row {
  const char* name;
  double value;
  bool plain;
};
struct NotPlain {
  explicit operator bool() const { return false; }
};
template <class T>
constexpr double ValueOf(T v) {
  if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(v);
  return 0;
}
template <class T>
constexpr bool IsPlain(T) {
  return std::is_arithmetic_v<T>;
}
// Expressions of the tables that are not plain numbers stand in as a
// NotPlain value here.
#define BOMBER_TEST_EXPR_NAMES                                                                            \
  [[maybe_unused]] NotPlain x, y, gx, gy, noone, color_black, null_script_index, accessible_bomber_index, \
      bmbr_midair_land_index, bmbr_midair_launch_index, bmbr_land_on_top_index, active_map_w_minus_1,     \
      active_map_h_minus_1, battle_cpu_level, obj_oshikura;
template <class... A>
NotPlain V(A...) {
  return {};
}
template <class... A>
NotPlain array(A...) {
  return {};
}
template <class... A>
NotPlain array_create(A...) {
  return {};
}
template <class... A>
NotPlain ds_list_create(A...) {
  return {};
}
template <class... A>
NotPlain method(A...) {
  return {};
}
template <class... A>
NotPlain random(A...) {
  return {};
}
template <class... A>
NotPlain floor(A...) {
  return {};
}
template <class... A>
NotPlain clamp(A...) {
  return {};
}
template <class... A>
NotPlain round(A...) {
  return {};
}
template <class... A>
NotPlain self(A...) {
  return {};
}
template <class... A>
NotPlain sprite_asset(A...) {
  return {};
}
template <class... A>
NotPlain instance_exists(A...) {
  return {};
}
template <class... A>
NotPlain throw_position_ring(A...) {
  return {};
}
NotPlain operator-(NotPlain) { return {}; }
NotPlain operator/(NotPlain, int) { return {}; }
NotPlain operator+(NotPlain, int) { return {}; }
bool operator<(NotPlain, int) { return false; }
constexpr int kBomberSheetSprite = 0, kBomberPaletteSprite = 0;

std::vector<Row> TableRows() {
  BOMBER_TEST_EXPR_NAMES
  std::vector<Row> rows;
#define BOMBER_TEST_ROW(name, value) rows.push_back({#name, ValueOf(value), IsPlain(value)});
  BOMBER_VARS_APPEARANCE(BOMBER_TEST_ROW)
  BOMBER_VARS_LIFE(BOMBER_TEST_ROW)
  BOMBER_VARS_TILE(BOMBER_TEST_ROW)
  BOMBER_VARS_MOVEMENT(BOMBER_TEST_ROW)
  BOMBER_VARS_ABILITIES(BOMBER_TEST_ROW)
  BOMBER_VARS_ITEMS(BOMBER_TEST_ROW)
  BOMBER_VARS_MIDAIR(BOMBER_TEST_ROW)
  BOMBER_VARS_ANIMATION(BOMBER_TEST_ROW)
  BOMBER_VARS_INPUT(BOMBER_TEST_ROW)
  BOMBER_VARS_CPU(BOMBER_TEST_ROW)
  BOMBER_VARS_STAGE(BOMBER_TEST_ROW)
  BOMBER_VARS_RELOAD(BOMBER_TEST_ROW)
#undef BOMBER_TEST_ROW
  return rows;
}

}  // namespace table

bool Exists(const qtx::V& handle, int type) {
  return static_cast<bool>(GameFoldersTest::Builtin("ds_exists", {handle, qtx::V(static_cast<double>(type))}));
}
constexpr int kDsMap = 1, kDsList = 2, kDsQueue = 4, kDsGrid = 5;

}  // namespace

TEST_F(BomberTest, CreateSetsEveryVariableOfTheTableWithItsDefault) {
  const V b = NewBomber(3, 2);
  const std::vector<table::Row> rows = table::TableRows();
  ASSERT_GT(rows.size(), 250u);
  for (const table::Row& row : rows) {
    const V v = Field(b, row.name);
    EXPECT_FALSE(v.IsUndefined()) << row.name;
    if (row.plain) {
      EXPECT_EQ(v.Num(), row.value) << row.name;
    }
  }
  EXPECT_EQ(Num(b, "gx"), 3);
  EXPECT_EQ(Num(b, "gy"), 2);
  EXPECT_EQ(Num(b, "zone_lerp_depth"), -32);
  EXPECT_EQ(Num(b, "ai_wander_x"), 3);
  EXPECT_EQ(Num(b, "control_lock"), 2);
  EXPECT_EQ(Num(b, "invincible"), 300);
  EXPECT_EQ(InstanceOf(b)->GetAlarm(1), 3);
  // Arrays by their sizes and contents.
  EXPECT_EQ(Builtin("array_length", {Field(b, "item_count")}).Num(), 128);
  EXPECT_EQ(Builtin("array_length", {Field(b, "disease")}).Num(), 11);
  EXPECT_EQ(At(Field(b, "keyb"), 10), -100);
  EXPECT_EQ(At(Field(b, "key"), 10), 0);
  EXPECT_EQ(At(Field(b, "key_last_locked_frame"), 3), -1);
  EXPECT_EQ(At(Field(b, "last_bomb_kick_time"), 7), -9);
  EXPECT_EQ(At(Field(b, "swidth"), 2), 32);
  EXPECT_EQ(At(Field(b, "sblend"), 0), 16777215);
  EXPECT_EQ(At(Field(b, "rc_cycle"), 4), 8867619);
  const V ring = Field(b, "glove_throw_position");
  ASSERT_EQ(Builtin("array_length", {ring}).Num(), 12);
  EXPECT_NE(qtx::Raw(ring[0])->pArr, qtx::Raw(ring[11])->pArr);
  const double camo = Num(b, "bomb_camo_frame");
  EXPECT_TRUE(camo >= 0 && camo < 2);
  EXPECT_TRUE(Num(b, "ai_wander_d") >= 0 && Num(b, "ai_wander_d") <= 3);
  EXPECT_EQ(Num(b, "midair_scr_land"), ScriptIndex("bmbr_midair_land"));
  for (const char* list : {"coverup_bombs", "remocon_bombs", "merger_bomber", "ai_path"})
    EXPECT_TRUE(Exists(Field(b, list), kDsList)) << list;
  for (const char* map : {"sprite_script_map", "coverup_mechanism_map", "reload_aid"})
    EXPECT_TRUE(Exists(Field(b, map), kDsMap)) << map;
}

TEST_F(BomberTest, ATileOutsideTheArenaIsClampedAndTheCpuLevelSetsTheFirstDecisionTime) {
  SetGlobal("battle_cpu_level", V(1.0));
  const V low = NewAt(obj_bomber, -40, 900);
  EXPECT_EQ(Num(low, "gx"), 0);
  EXPECT_EQ(Num(low, "gy"), kH - 1);
  const double t = Num(low, "ai_time");
  EXPECT_TRUE(t >= 10 && t <= 59 && t == std::floor(t)) << t;
  EXPECT_EQ(Num(low, "com_level"), 1);
  SetGlobal("battle_cpu_level", V(2.0));
  const V high = NewAt(obj_bomber, 1000, 16);
  EXPECT_EQ(Num(high, "gx"), kW - 1);
  EXPECT_EQ(Num(high, "ai_time"), 1);
}

TEST_F(BomberTest, FullPowerPicksEveryOrdinaryItemAsOftenAsItSpawnsWithTheCountsAtZero) {
  const V plain = NewBomber(0, 0);
  const double start_fire = Num(plain, "pr_fire");
  // Instances a bomber's creation makes besides itself, without full power.
  const double plain_made = Id(NewAt(obj_full_power_marker, 0, 0)) - Id(plain) - 1;
  SetGlobal("item_spawn_setting", Zeros(128));
  V spawn = Global("item_spawn_setting");
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(spawn), 2), 3);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(spawn), 5), 1);
  SetGlobal("item_spawn_setting", spawn);
  // Kind 5 counts as special.
  qtx::SetStubStandIn("item_is_special", [] { return V(qtx::arg(0).Num() == 5); });
  const V b = NewBomber(1, 1);
  // Three items made (kind 2 three times, the special kind none).
  const double made = Id(NewAt(obj_full_power_marker, 0, 0)) - Id(b) - 1;
  EXPECT_EQ(made - plain_made, 3);
  // Three fire-ups picked silently, each item taken off the field.
  EXPECT_EQ(Num(b, "pr_fire"), start_fire + 3);
  EXPECT_TRUE(CallsOf("sfx_play_ex").empty());
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 0);
  EXPECT_EQ(At(Field(b, "item_count"), 2), 0);
  qtx::SetStubStandIn("item_is_special", nullptr);
}

TEST_F(BomberTest, DestroyFreesWhatCreateMadeAndTheSecondAiLeavesNoStaleHandle) {
  const V b = NewBomber(2, 2);
  SetField(b, "interrupt_sound", V(7.0));
  std::vector<std::pair<V, int>> owned;
  for (const char* list : {"coverup_bombs", "remocon_bombs", "merger_bomber", "ai_path", "nai_checked_list",
                           "nai_hot_list", "nai_action_list"})
    owned.emplace_back(Field(b, list), kDsList);
  for (const char* map : {"sprite_script_map", "coverup_mechanism_map", "reload_aid", "nai_item_favor"})
    owned.emplace_back(Field(b, map), kDsMap);
  owned.emplace_back(Field(b, "nai_queue"), kDsQueue);
  for (const char* grid : {"nai_checked", "nai_grid_initialdir", "nai_grid_accessible", "nai_grid_freeneighbor",
                           "nai_grid_rating", "nai_grid_item_position", "nai_grid_soft_position",
                           "nai_grid_ally_distance", "nai_grid_enemy_distance"})
    owned.emplace_back(Field(b, grid), kDsGrid);
  for (const auto& [handle, type] : owned) ASSERT_TRUE(Exists(handle, type));
  Calls().clear();
  RunOn(b, "nuai_free");
  EXPECT_EQ(Num(b, "nai_checked"), -1);
  EXPECT_EQ(Num(b, "nai_item_favor"), -1);
  EXPECT_EQ(Num(b, "nai_action_list"), -1);
  Builtin("instance_destroy", {b});
  for (const auto& [handle, type] : owned) EXPECT_FALSE(Exists(handle, type));
  EXPECT_EQ(CallsOf("sidepanel_refresh").size(), 1u);
  // Its looping sound is stopped.
  EXPECT_EQ(CallsOf("sfx_stop"), (std::vector<std::vector<double>>{{7}}));
}

TEST_F(BomberTest, ARemoteBomberRunsCreateAndDestroyWithoutTouchingTheSidePanelsOrSounds) {
  const V remote = NewAt(obj_remote_bomber, 32, 32);
  V r;
  CallBuiltin(qtx::Raw(r), "event_perform_object", {*qtx::Raw(V(static_cast<double>(obj_bomber))), testvalues::Real(0), testvalues::Real(0)},
              InstanceOf(remote), InstanceOf(remote));
  const V list = Field(remote, "merger_bomber");
  ASSERT_TRUE(Exists(list, kDsList));
  SetField(remote, "interrupt_sound", V(7.0));
  Calls().clear();
  CallBuiltin(qtx::Raw(r), "event_perform_object", {*qtx::Raw(V(static_cast<double>(obj_bomber))), testvalues::Real(1), testvalues::Real(0)},
              InstanceOf(remote), InstanceOf(remote));
  EXPECT_FALSE(Exists(list, kDsList));
  EXPECT_TRUE(CallsOf("sidepanel_refresh").empty());
  EXPECT_TRUE(CallsOf("sfx_stop").empty());
}

TEST_F(BomberTest, SmallEventsShieldLapseWetFloorAndTheRightButton) {
  const V a = NewBomber(1, 1), b = NewBomber(3, 3), c = NewBomber(5, 5);
  SetField(b, "input", V(-1.0));
  SetField(a, "shield_dir", V(2.0));
  PerformInstanceEvent(InstanceOf(a), InstanceOf(a), EVENT_TYPE_ALARM, 0);
  EXPECT_EQ(Num(a, "shield_dir"), -1);
  SetGlobal("wet_floor_mode", V(true));
  PerformInstanceEvent(InstanceOf(a), InstanceOf(a), EVENT_TYPE_ALARM, 1);
  EXPECT_TRUE(static_cast<bool>(Field(a, "wet_floor_mode")));
  PerformInstanceEvent(InstanceOf(c), InstanceOf(c), EVENT_TYPE_MOUSE, 5);
  EXPECT_EQ(Num(c, "input"), 0);
  EXPECT_EQ(Num(a, "input"), 1);
  EXPECT_EQ(Num(b, "input"), 1);
}

// --- the second AI's state --------------------------------------------------------

TEST_F(BomberTest, TheSecondAiStateHasRoomSizedGridsItsFavoursAndItsPersonality) {
  const V b = NewBomber(1, 1);
  // The room is 384 by 224: grids of 24 by 14.
  EXPECT_EQ(Builtin("ds_grid_width", {Field(b, "nai_grid_rating")}).Num(), 24);
  EXPECT_EQ(Builtin("ds_grid_height", {Field(b, "nai_grid_rating")}).Num(), 14);
  const double delay = Num(b, "nai_delay");
  EXPECT_TRUE(delay >= 2 && delay <= 8 && delay == std::floor(delay));
  EXPECT_EQ(RValue_Kind(qtx::Raw(Field(b, "nai_state"))), VALUE_INT64);
  EXPECT_EQ(Num(b, "nai_state"), 2);
  EXPECT_EQ(Num(b, "nai_force_state"), -1);
  EXPECT_EQ(Num(b, "nai_c_stall"), 0.4);
  EXPECT_EQ(At(Field(b, "nai_raycast_ally"), 3), -1);
  EXPECT_EQ(Builtin("array_length", {Field(b, "nai_path")}).Num(), 0);
  const V favour = Field(b, "nai_item_favor");
  EXPECT_EQ(Builtin("ds_map_size", {favour}).Num(), 66);
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(int64_t{1})}).Num(), 1);
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(int64_t{101})}).Num(), 7);
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(int64_t{36})}).Num(), -2);
  EXPECT_TRUE(Builtin("ds_map_find_value", {favour, V(int64_t{113})}).IsUndefined());
  RunOn(b, "nuai_item_favor_update");
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(int64_t{113})}).Num(), 6);
  SetField(b, "steed", V(3.0));
  RunOn(b, "nuai_item_favor_update");
  EXPECT_EQ(Builtin("ds_map_find_value", {favour, V(int64_t{113})}).Num(), 0);
  SetField(b, "ai_c_itemhoard", V(5.0));
  SetField(b, "ai_c_stall", V(0.0));
  RunOn(b, "nuai_post_initialize");
  EXPECT_EQ(Num(b, "nai_c_itemhoard"), 1);
  EXPECT_EQ(Num(b, "nai_c_stall"), 0);
  EXPECT_EQ(Num(b, "nai_c_zone"), 0.4);
  // Create clears the first AI's memo grids.
  EXPECT_EQ(Builtin("ds_grid_get", {Field(b, "nai_checked"), V(0.0), V(0.0)}).Num(), 0);
}
