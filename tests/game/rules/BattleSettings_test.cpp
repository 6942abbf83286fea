// The battle settings: the option table and its pages, the template's
// members on a holder, defaults and sanity, the working copies, and the
// two settings blocks against bytes written once with Python's struct and
// zlib (the blocks' checksums are buffer_crc32's, zlib's CRC-32 without
// its final inversion).
#include <cmath>
#include <cstdio>

#include "game/core/Rooms.h"
#include "tests/game/rules/RulesFixture.h"

namespace {

using qtx::V;

// The defaults after battlesettings_initial_state (with the stun item loss
// of the game variables, 2), in the block's field order.
constexpr const char kDefaultBlock[] =
    "00000040000040400000f0420000803f0000803f00000040000000000000803f0000000000000000000048420000f041"
    "0000a0400000803f00000000000000000000803f0000803f00008040000000000000803f00000000000000000000803f"
    "0000803f000000000000803f0000803f0000000000000040000000400000803f000040400000a0400000803f00000000"
    "00000000000000410000803f0000704100007041000020410100c800c713210200000000000000000000000000000000"
    "0000000000000000";
// Stage "classic", room number 3, items 1: 12, 2: 10, 3: 8, 5: 300 (sent
// as 44), 64: 99; eggs 4 to 8; weights -1, 3 x5, 0, -56 (200 sent), 0...;
// music "battle_1", "", "   ", "not_here".
constexpr const char kStageBlock[] =
    "636c61737369630000000000000000000000000000000000000000000000000003000000000c0a08002c000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000006300000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000100c6011ff5c1141a1aee6200000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000408ff030303030300c8000000000000000000000000000000000000000000000000626174746c655f310000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "00000000000020202000000000000000000000000000000000000000000000000000000000006e6f745f686572650000"
    "00000000000000000000000000000000000000000000";

const char* kSettings[] = {
    "battle_cpu_level",         "battle_match_win",        "battle_time",                "battle_sudden_death",
    "battle_shuffle",           "battle_revenge_bomber",   "battle_bonus",               "battle_healthbar_mode",
    "battle_bomb_fuse",         "battle_speed_scaling",    "battle_time_hurry",          "battle_time_hurry_midway",
    "battle_time_hurry_end",    "battle_player_carry",     "battle_skull_type",          "battle_skull_time",
    "battle_item_proof",        "battle_item_scatter",     "battle_revenge_type",        "battle_revenge_time_lock",
    "battle_special_bomb_limit", "battle_explosion_type",  "battle_pressure_power",      "battle_carry_bomb_timer",
    "battle_inv_frame_bomb",    "battle_bomb_wrap_time_lock", "battle_bomb_domino",      "battle_bomb_knockout",
    "battle_power_glove_range", "battle_stun_item_loss",   "battle_ko_panel_clear",      "battle_ko_item_loss",
    "battle_hyper_goal",        "battle_hyper_target",     "battle_smart_crown",         "battle_crown_scatter",
    "battle_rule_type",         "battle_respawn_time_max", "battle_revenge_hp",          "battle_max_bombs",
    "battle_max_fire_range",    "battle_max_speed"};
const double kDefaults[] = {2, 3, 120, 1, 1, 2, 0, 1, 0, 0, 50, 30, 5, 1, 0, 0, 1, 1, 4, 0, 1,
                            0, 0, 1, 1, 0, 1, 1, 0, 2, 2, 1, 3, 5, 1, 0, 0, 8, 1, 15, 15, 10};

class Settings : public RulesTest {
 public:
  static std::string Hex(const V& buffer, int32_t offset, int32_t count) {
    std::string out;
    char two[3];
    for (int b : Bytes(buffer, offset, count)) {
      snprintf(two, sizeof two, "%02x", b);
      out += two;
    }
    return out;
  }
  // A fixed buffer holding the bytes of a hex text.
  static V FromHex(const std::string& hex) {
    V b = Builtin("buffer_create", {V(static_cast<int32_t>(hex.size() / 2)), V(0), V(1)});
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
      Builtin("buffer_write", {b, V(1), V(std::stoi(hex.substr(i, 2), nullptr, 16))});
    Builtin("buffer_seek", {b, V(0), V(0)});
    return b;
  }
  static void Defaults() {
    SetGlobal("battle_stun_item_loss", V(2.0));
    Script("battlesettings_initial_state");
  }
  static void Zeroes() {
    for (const char* s : kSettings) SetGlobal(s, V(0.0));
  }
  // Replaces the block checksum of a battle block at 0 after an edit.
  static void Reseal(const V& b) {
    Builtin("buffer_poke", {b, V(172), V(5), Builtin("buffer_crc32", {b, V(0), V(172)})});
  }
};

// --- the option table ------------------------------------------------------------

TEST_F(Settings, TheTableHoldsFortyOptionsAndEachRuleItsTwoPages) {
  const V bgop = Global("bgop");
  EXPECT_EQ(Builtin("ds_map_size", {bgop}).Num(), 40);
  EXPECT_FALSE(static_cast<bool>(Builtin("ds_map_exists", {bgop, V(6.0)})));
  for (int id = 0; id <= 40; ++id)
    if (id != 6) EXPECT_TRUE(static_cast<bool>(Builtin("ds_map_exists", {bgop, V(double(id))}))) << id;
  struct Page {
    double byte;
    int main, advanced;
  };
  for (const Page& p : {Page{60, 7, 25}, Page{31, 6, 22}, Page{119, 7, 14}, Page{203, 7, 22}, Page{12, 7, 16},
                        Page{251, 6, 23}}) {
    EXPECT_EQ(Builtin("array_length", {Builtin("ds_map_find_value", {Global("bgop_main"), V(p.byte)})}).Num(), p.main);
    EXPECT_EQ(Builtin("array_length", {Builtin("ds_map_find_value", {Global("bgop_advanced"), V(p.byte)})}).Num(),
              p.advanced);
  }
  EXPECT_EQ(At(Builtin("ds_map_find_value", {Global("bgop_main"), V(119.0)}), 1), 35);
  EXPECT_EQ(At(Builtin("ds_map_find_value", {Global("bgop_advanced"), V(60.0)}), 24), 40);
  EXPECT_EQ(Builtin("ds_map_size", {Global("bgop_main")}).Num(), 6);
  EXPECT_EQ(At(Global("bgop_revengetype_option_order"), 2), 4);
  for (auto [name, code] : {std::pair{"bgop_color_white", 0}, {"bgop_color_blue", 1}, {"bgop_color_green", 2},
                            {"bgop_color_yellow", 3}, {"bgop_color_red", 4}})
    EXPECT_EQ(Global(name).Num(), code) << name;
}

// A member bound to a holder with method() and called at once.
V Member(const V& option, const char* member, const V& holder) {
  const V bound = Settings::Builtin("method", {holder, Settings::Field(option, member)});
  V result;
  FunctionValue_Call(nullptr, nullptr, qtx::Raw(result), 0, qtx::Raw(bound), nullptr);
  return result;
}

TEST_F(Settings, EveryOptionAnswersTheTemplatesMembersOnAHolder) {
  const V holder = NewInstance(obj_hud);
  const V option = Builtin("ds_map_find_value", {Global("bgop"), V(10.0)});
  EXPECT_EQ(Field(option, "refresh").Num(), -1);
  EXPECT_EQ(Field(option, "set_default_val").Num(), -1);
  EXPECT_EQ(Text(Member(option, "name_str", holder)), "???");
  EXPECT_EQ(Text(Member(option, "value_str", holder)), "???");
  EXPECT_EQ(Member(option, "value", holder).Num(), 0);
  EXPECT_EQ(Member(option, "big_icon", holder).Num(), 0);
  EXPECT_TRUE(static_cast<bool>(Member(option, "is_default_val", holder)));
  EXPECT_FALSE(static_cast<bool>(Member(option, "is_disabled", holder)));
  for (const char* press : {"press_left", "press_right", "press_a"}) EXPECT_EQ(Member(option, press, holder).Num(), 0);
  // The colour is the yellow code as it is at the call.
  SetGlobal("bgop_color_yellow", V(9.0));
  EXPECT_EQ(Member(option, "value_col", holder).Num(), 9);
  // Unknown rules show the survival pages.
  EXPECT_EQ(Script("rule_get_byte", {Ref("rule_endurance")}).Num(), 60);
}

// --- defaults and sanity ---------------------------------------------------------

TEST_F(Settings, AFreshConfigurationSetsEverySettingSlotAndPool) {
  SetGlobal("healthbar_default", V(32.0));
  SetGlobal("respawn_time_default", V(7.0));
  SetGlobal("game_rule", Ref("rule_battle_king"));
  SetGlobal("game_rule_ko", Ref("rule_battle_royale_ko"));
  SetGlobal("db_item_setting", Builtin("ds_list_create", {}));
  Builtin("ds_list_add", {Global("db_item_setting"), V(64.0)});
  Builtin("ds_list_add", {Global("db_item_setting"), V(3.7)});
  qtx::SetStubStandIn("input_player_usable", [] { return V(qtx::arg(0).Num() == 1); });
  SetGlobal("battle_stun_item_loss", V(3.0));
  Script("battlesettings_initial_state");
  for (int i = 0; i < 42; ++i) {
    const double expect = std::string(kSettings[i]) == "battle_stun_item_loss" ? 3 : kDefaults[i];
    EXPECT_EQ(Global(kSettings[i]).Num(), expect) << kSettings[i];
  }
  EXPECT_EQ(Global("game_rule").Num(), Index("rule_battle_survival"));
  EXPECT_EQ(Global("game_rule_ko").Num(), Index("null_script"));
  EXPECT_EQ(Text(Global("battle_stage")), "");
  EXPECT_EQ(Global("battle_room").Num(), -1);
  const V pool = Global("random_item_possibility");
  EXPECT_EQ(Builtin("array_length", {pool}).Num(), 128);
  for (int item : {0, 3, 13, 64}) EXPECT_EQ(At(pool, item), 1) << item;
  for (int item : {1, 4, 127}) EXPECT_EQ(At(pool, item), 0) << item;
  EXPECT_EQ(At(Global("random_zizir_possibility"), 31), 1);
  EXPECT_EQ(At(Global("bomber_active"), 5), 1);
  EXPECT_EQ(At(Global("bomber_active"), 6), 0);
  EXPECT_EQ(At(Global("bomber_cpu"), 1), 0);
  EXPECT_EQ(At(Global("bomber_cpu"), 2), 1);
  EXPECT_EQ(At(Global("bomber_health"), 31), 32);
  EXPECT_EQ(At(Global("bomber_next_respawn"), 0), 7);
  EXPECT_EQ(Builtin("array_length", {Global("bomber_handicap")[31]}).Num(), 128);
  // Online the players carry nobody.
  SetGlobal("is_online_mode", V(true));
  Script("battlesettings_initial_state");
  EXPECT_EQ(Global("battle_player_carry").Num(), 0);
}

TEST_F(Settings, TheSanityPassRoundsAndClampsTheLiveSettings) {
  Defaults();
  struct Case {
    const char* setting;
    double in, out;
  };
  for (const Case& c : {Case{"battle_time", 29.6, 30}, Case{"battle_time", 600, 599}, Case{"battle_cpu_level", 2.5, 2},
                        Case{"battle_bonus", 3, 0}, Case{"battle_max_speed", 13, 12}, Case{"battle_stun_item_loss", -1, 0},
                        Case{"battle_time_hurry", 12.5, 12.5}}) {
    SetGlobal(c.setting, V(c.in));
    Script("battlesettings_ensure_sanity");
    EXPECT_EQ(Global(c.setting).Num(), c.out) << c.setting << " " << c.in;
  }
  SetGlobal("battle_hyper_target", V(12.0));
  SetGlobal("battle_hyper_goal", V(11.0));
  Script("battlesettings_ensure_sanity");
  EXPECT_EQ(Global("battle_hyper_target").Num(), 10);
  EXPECT_EQ(Global("battle_hyper_goal").Num(), 10);
  SetGlobal("battle_hyper_target", V(0.0));
  Script("battlesettings_ensure_sanity");
  EXPECT_EQ(Global("battle_hyper_goal").Num(), 1);
}

TEST_F(Settings, TheLockTimesStayInsideThePlayableTimeAndRulesHaveTheirDefaultTimes) {
  const V holder = NewInstance(obj_hud);
  for (auto [time, hurry, lock] : {std::tuple{120.0, 50.0, 65.0}, {30.0, 50.0, -25.0}}) {
    SetField(holder, "_battle_time", V(time));
    SetField(holder, "_battle_time_hurry", V(hurry));
    SetField(holder, "_battle_revenge_time_lock", V(100.0));
    SetField(holder, "_battle_bomb_wrap_time_lock", V(100.0));
    Script("sanitize_small_times", {}, qtx::Raw(holder)->pObj);
    EXPECT_EQ(Field(holder, "_battle_revenge_time_lock").Num(), lock);
    EXPECT_EQ(Field(holder, "_battle_bomb_wrap_time_lock").Num(), lock);
  }
  SetGlobal("battle_wide", V(false));
  for (auto [rule, time] : {std::pair{"rule_battle_paint", 100.0}, {"rule_battle_dodge", 150.0},
                            {"rule_battle_hyper", 150.0}, {"rule_battle_royale", 120.0}, {"rule_battle_king", 120.0}})
    EXPECT_EQ(Script("bgop_get_default_time_for_rules", {Ref(rule)}).Num(), time) << rule;
  SetGlobal("battle_wide", V(true));
  EXPECT_EQ(Script("bgop_get_default_time_for_rules", {Ref("rule_battle_paint")}).Num(), 180);
}

// --- working copies --------------------------------------------------------------

TEST_F(Settings, APageEditsItsCopyAndCommitsItOnlyWhenLoaded) {
  Defaults();
  const V page = NewInstance(obj_hud);
  Script("battlesettings_save_to_object", {page});
  EXPECT_EQ(Field(page, "_battle_max_speed").Num(), 10);
  SetField(page, "_battle_time", V(95.0));
  EXPECT_EQ(Global("battle_time").Num(), 120);
  Script("battlesettings_load_from_object", {page});
  EXPECT_EQ(Global("battle_time").Num(), 95);
  EXPECT_EQ(Global("battle_match_win").Num(), 3);
  // With an object as target the instance visited last wins.
  const V second = NewInstance(obj_hud);
  Script("battlesettings_save_to_object", {V(obj_hud)});
  SetField(page, "_battle_cpu_level", V(1.0));
  SetField(second, "_battle_cpu_level", V(4.0));
  Script("battlesettings_load_from_object", {V(obj_hud)});
  // The with-statement visits the newer instance first: the page's copy,
  // visited last, wins.
  EXPECT_EQ(Global("battle_cpu_level").Num(), 1);
}

TEST_F(Settings, TheOtherSettingsAreParkedEntryByEntry) {
  std::vector<double> items(128, 0);
  items[3] = 5;
  SetGlobal("item_spawn_setting", Numbers(items));
  SetGlobal("item_zizir_in_egg", Numbers(std::vector<double>(32, 3)));
  V music;
  for (int k = 0; k < 4; ++k) RValue_SetString(RValue_ArrayElementForWrite(qtx::Raw(music), k), k == 0 ? "a" : "");
  SetGlobal("map_music", music);
  for (const char* g : {"battle_wide", "wide_arena", "team_battle", "battle_room", "map_soft_number",
                        "generic_pressure", "nes_mode", "steed_item_permitted", "item_zizir_min", "item_zizir_max",
                        "max_item_on_stage"})
    SetGlobal(g, V(7.0));
  SetGlobal("battle_stage", Str("canal"));
  SetGlobal("game_rule", Ref("rule_battle_hyper"));
  const V lobby = NewInstance(obj_hud);
  Script("battlesettingsother_save_to_object", {lobby});
  Builtin("array_set", {Global("item_spawn_setting"), V(3), V(9.0)});
  EXPECT_EQ(At(Field(lobby, "_item_spawn_setting"), 3), 5);
  EXPECT_EQ(Builtin("array_length", {Field(lobby, "_map_music")}).Num(), 4);
  EXPECT_EQ(Field(lobby, "_battle_rules").Num(), Index("rule_battle_hyper"));
  EXPECT_EQ(Text(Field(lobby, "_battle_stage")), "canal");
  SetGlobal("battle_stage", Str("other"));
  SetGlobal("game_rule", Ref("rule_battle_king"));
  Script("battlesettingsother_load_from_object", {lobby});
  EXPECT_EQ(At(Global("item_spawn_setting"), 3), 5);
  EXPECT_EQ(Text(Global("battle_stage")), "canal");
  EXPECT_EQ(Global("game_rule").Num(), Index("rule_battle_hyper"));
  EXPECT_EQ(Text(Global("map_music")[0]), "a");
}

// --- the battle settings block ---------------------------------------------------

TEST_F(Settings, TheSettingsBlockIsTheFormatPythonWritesAndReadsBack) {
  Defaults();
  const V b = NewBuffer(200);
  Script("battlesettings_write_to_buffer", {b});
  EXPECT_EQ(Tell(b), 200);
  EXPECT_EQ(Hex(b, 0, 200), kDefaultBlock);
  Zeroes();
  const V golden = FromHex(kDefaultBlock);
  EXPECT_TRUE(static_cast<bool>(Script("battlesettings_read_from_buffer", {golden})));
  EXPECT_EQ(Tell(golden), 200);
  for (int i = 0; i < 42; ++i) {
    EXPECT_EQ(Global(kSettings[i]).Kind(), static_cast<uint32_t>(VALUE_REAL)) << kSettings[i];
    EXPECT_EQ(Global(kSettings[i]).Num(), kDefaults[i]) << kSettings[i];
  }
  // The block sits where the message puts it: the speed cap 164 bytes in.
  const V message = NewBuffer(203, {7, 1, 60});
  Builtin("buffer_seek", {message, V(0), V(3)});
  Script("battlesettings_write_to_buffer", {message});
  EXPECT_EQ(Builtin("buffer_peek", {message, V(3 + 164), V(8)}).Num(), 10);
}

TEST_F(Settings, FractionsTravelAsWholeNumbersAndPeersValuesAreHeldToTheMatch) {
  Defaults();
  SetGlobal("battle_time_hurry", V(12.5));  // to the even neighbour
  SetGlobal("battle_time_hurry_end", V(0.1));
  SetGlobal("battle_cpu_level", V(true));
  const V b = NewBuffer(200);
  Script("battlesettings_write_to_buffer", {b});
  Builtin("buffer_seek", {b, V(0), V(0)});
  // A peer with other limits: out of range, and a hurry-up past the time.
  Builtin("buffer_poke", {b, V(4 * 0), V(8), V(9.0)});
  Builtin("buffer_poke", {b, V(4 * 19), V(8), V(5000.0)});
  Reseal(b);
  Zeroes();
  ASSERT_TRUE(static_cast<bool>(Script("battlesettings_read_from_buffer", {b})));
  EXPECT_EQ(Global("battle_time_hurry").Num(), 12);
  EXPECT_EQ(Global("battle_time_hurry_end").Num(), 0);
  EXPECT_EQ(Global("battle_cpu_level").Num(), 4);
  EXPECT_EQ(Global("battle_revenge_time_lock").Num(), 120);
}

TEST_F(Settings, ABlockCutShortDamagedOrOfAnotherFormatChangesNothing) {
  Defaults();
  struct Case {
    const char* what;
    int offset, byte;  // byte written at offset; -1: none
    double frac;       // a field set to a fraction (resealed) when not 0
    int size;
  };
  for (const Case& c : {Case{"cut short", -1, 0, 0, 199}, Case{"a flipped bit", 9, 0x80, 0, 200},
                        Case{"another format", 168, 2, 0, 200}, Case{"another length", 170, 0, 0, 200},
                        Case{"a fraction", -1, 0, 2.5, 200}, Case{"not a number", -1, 0, NAN, 200}}) {
    SCOPED_TRACE(c.what);
    V b = FromHex(std::string(kDefaultBlock).substr(0, static_cast<size_t>(2 * c.size)));
    if (c.offset >= 0) Builtin("buffer_poke", {b, V(c.offset), V(1), V(c.byte)});
    if (c.frac != 0) {
      Builtin("buffer_poke", {b, V(8), V(8), V(c.frac)});
      Reseal(b);
    }
    Zeroes();
    EXPECT_FALSE(static_cast<bool>(Script("battlesettings_read_from_buffer", {b})));
    for (const char* s : kSettings) EXPECT_EQ(Global(s).Num(), 0) << s;
    EXPECT_EQ(Tell(b), c.size < 200 ? 0 : 200);
  }
  Zeroes();
  EXPECT_FALSE(static_cast<bool>(Script("battlesettings_read_from_buffer", {V(-1.0)})));
  EXPECT_EQ(Global("battle_time").Num(), 0);
}

// --- the stage settings block ----------------------------------------------------

class StageBlock : public Settings {
 protected:
  void SetUp() override {
    Settings::SetUp();
    SetGlobal("db_standard_stage", Builtin("ds_map_create", {}));
    Builtin("ds_map_set", {Global("db_standard_stage"), Str("classic"), V(1.0)});
    SetGlobal("db_music_battle", Builtin("ds_list_create", {}));
    Builtin("ds_list_add", {Global("db_music_battle"), Str("battle_1")});
    qtx::SetStubStandIn("stage_room_to_number", [] { return V(qtx::arg(0).Num() == rm_battle_classic1s ? 3.0 : 0.0); });
    qtx::SetStubStandIn("number_to_stage_room", [] { return V(qtx::Asset{3, qtx::arg(0).Num() == 3 ? 1 : 0}); });
    // The room's own configuration, which the block's settings overwrite.
    qtx::SetStubStandIn("map_config", [] {
      SetGlobal("wide_arena", V(1.0));
      SetGlobal("item_spawn_setting", Numbers(std::vector<double>(128, 77)));
      return V();
    });
  }
  void TearDown() override {
    qtx::SetStubStandIn("map_config", nullptr);
    Settings::TearDown();
  }

 public:
  static void Sender() {
    SetGlobal("battle_stage", Str("classic"));
    SetGlobal("battle_room", V(qtx::Asset{3, rm_battle_classic1s}));
    std::vector<double> items(128, 0);
    items[1] = 12, items[2] = 10, items[3] = 8, items[5] = 300, items[64] = 99;
    SetGlobal("item_spawn_setting", Numbers(items));
    SetGlobal("item_zizir_min", V(4.0));
    SetGlobal("item_zizir_max", V(8.0));
    std::vector<double> eggs(32, 0);
    for (int i = 1; i < 6; ++i) eggs[i] = 3;
    eggs[0] = -1, eggs[7] = 200;
    SetGlobal("item_zizir_in_egg", Numbers(eggs));
    V music;
    const char* names[] = {"battle_1", "", "   ", "not_here"};
    for (int k = 0; k < 4; ++k) RValue_SetString(RValue_ArrayElementForWrite(qtx::Raw(music), k), names[k]);
    SetGlobal("map_music", music);
  }
  static void Receiver() {
    SetGlobal("battle_stage", Str("none"));
    SetGlobal("item_spawn_setting", Numbers(std::vector<double>(128, 1)));
    SetGlobal("item_zizir_min", V(1.0));
    SetGlobal("item_zizir_max", V(1.0));
    SetGlobal("item_zizir_in_egg", Numbers(std::vector<double>(32, 1)));
    V music;
    for (int k = 0; k < 4; ++k) RValue_SetString(RValue_ArrayElementForWrite(qtx::Raw(music), k), "old");
    SetGlobal("map_music", music);
  }
};

TEST_F(StageBlock, TheStageBlockIsTheFormatPythonWritesAndTheRoomFillsTheRest) {
  Sender();
  const V b = NewBuffer(454);
  Script("bstagesettings_write_to_buffer", {b});
  EXPECT_EQ(Tell(b), 454);
  EXPECT_EQ(Hex(b, 0, 454), kStageBlock);
  Receiver();
  const V golden = FromHex(kStageBlock);
  ASSERT_TRUE(static_cast<bool>(Script("bstagesettings_read_from_buffer", {golden})));
  EXPECT_EQ(Tell(golden), 454);
  EXPECT_EQ(Text(Global("battle_stage")), "classic");
  EXPECT_EQ(Global("battle_room").Num(), rm_battle_classic1s);
  EXPECT_EQ(Global("wide_arena").Num(), 1);  // from the room
  const V items = Global("item_spawn_setting");
  for (auto [item, count] : {std::pair{1, 12.0}, {5, 44.0}, {64, 99.0}, {0, 0.0}, {127, 0.0}})
    EXPECT_EQ(At(items, item), count) << item;
  EXPECT_EQ(Global("item_zizir_min").Num(), 4);
  EXPECT_EQ(Global("item_zizir_max").Num(), 8);
  EXPECT_EQ(At(Global("item_zizir_in_egg"), 0), -1);
  EXPECT_EQ(At(Global("item_zizir_in_egg"), 7), -56);
  const V music = Global("map_music");
  EXPECT_EQ(Text(music[0]), "battle_1");
  EXPECT_EQ(Text(music[1]), "");
  EXPECT_EQ(Text(music[2]), "   ");
  EXPECT_EQ(Text(music[3]), "battle_random");
}

TEST_F(StageBlock, APeersStageItemsAndEggsAreHeldToWhatThisProgramKnows) {
  Sender();
  SetGlobal("battle_stage", Str("no_such_stage_of_ours_1234567890"));  // 32 characters
  Builtin("array_set", {Global("item_spawn_setting"), V(9), V(200.0)});
  SetGlobal("item_zizir_min", V(120.0));
  SetGlobal("item_zizir_max", V(50.0));
  const V b = NewBuffer(454);
  Script("bstagesettings_write_to_buffer", {b});
  Builtin("buffer_seek", {b, V(0), V(0)});
  Receiver();
  ASSERT_TRUE(static_cast<bool>(Script("bstagesettings_read_from_buffer", {b})));
  EXPECT_EQ(Text(Global("battle_stage")), "random");
  EXPECT_EQ(At(Global("item_spawn_setting"), 9), 99);
  EXPECT_EQ(Global("item_zizir_max").Num(), 50);
  EXPECT_EQ(Global("item_zizir_min").Num(), 50);
}

TEST_F(StageBlock, AStageBlockCutShortOrDamagedChangesNothing) {
  for (auto [what, offset, size] : {std::tuple{"cut short", -1, 453}, {"the stage name", 3, 454},
                                    {"a music name", 400, 454}, {"the format", 164, 454}}) {
    SCOPED_TRACE(what);
    V b = FromHex(std::string(kStageBlock).substr(0, static_cast<size_t>(2 * size)));
    if (offset >= 0) Builtin("buffer_poke", {b, V(offset), V(1), V(0x41)});
    Receiver();
    rulestest::Calls().clear();
    EXPECT_FALSE(static_cast<bool>(Script("bstagesettings_read_from_buffer", {b})));
    EXPECT_EQ(Text(Global("battle_stage")), "none");
    EXPECT_EQ(At(Global("item_spawn_setting"), 1), 1);
    EXPECT_EQ(Text(Global("map_music")[0]), "old");
    EXPECT_TRUE(CallsOf("map_config").empty());
    EXPECT_EQ(Tell(b), size < 454 ? 0 : 454);
  }
}

}  // namespace
