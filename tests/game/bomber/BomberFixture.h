// Tests of the bombers' core and states: the game started from its own
// data file, bombers made with the variables their object's creation gives
// them, the sound table's globals, and stand-ins for the scripts of other
// subsystems that are stubs yet: each call recorded (name, arguments as
// numbers, the calling instance), some answering as a test sets them.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Random.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"
#include "support/MatchStart.h"
#include "support/FlightStandIns.h"

namespace bomber_test {

struct Call {
  std::string name;
  std::vector<double> args;
  double self;  // the calling instance's id
};

inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
using Answer = qtx::V (*)();
inline std::map<std::string, Answer>& Answers() {
  static std::map<std::string, Answer> answers;
  return answers;
}

inline const qtx::SelfVar& IdVar() {
  static const qtx::SelfVar id("id", true);
  return id;
}
inline double IdOf(const qtx::V& instance) { return qtx::V(qtx::dot(instance, IdVar())).Num(); }

template <const char* kName>
qtx::V Record() {
  Call c{kName, {}, IdOf(qtx::self())};
  // Numbers as themselves, texts and other kinds as NaN.
  for (int i = 0; i < qtx::argument_count(); ++i) {
    const uint32_t k = qtx::arg(i).Kind();
    const bool number = k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
    c.args.push_back(number ? qtx::arg(i).Num() : __builtin_nan(""));
  }
  Calls().push_back(std::move(c));
  auto it = Answers().find(kName);
  return it != Answers().end() ? it->second() : qtx::V();
}

// The stub scripts the tests record.
#define BOMBER_TEST_STUBS(X)                                                                                     \
  X(sfx_play_ex) X(sfx_play_pitch) X(sfx_stop) X(bgm_play) X(netpro_add) X(sidepanel_refresh)                   \
  X(itemhint_activate) X(bmbr_gain_health) X(bmbr_gain_full_health) X(bmbr_clear_d_item) X(bmbr_reset_bomb_type) \
  X(bmbr_skull_throw) X(bmbr_set_sprite) X(bmbr_spriteset_normal) X(bmbr_spriteset_nzizir) X(turbo_neon)         \
  X(turbo_switch_background) X(turbo_add_score) X(tilesy_get_new_respawn_position) X(item_is_special)            \
  X(reload_reset) X(reload_is_active) X(reload_activate) X(bmbr_gun_fire) X(bmbr_juggle_glove)                   \
  X(bmbr_bomb_change) X(bmbr_bomb_conjure) X(bmbr_get_frequent_throws) X(bmbr_save_throw_position)               \
  X(bmbr_disable_painting_stuff) X(chara_get_palette_no) X(chara_get_sprite) X(chara_get_palette)                \
  X(chara_get_walk_type) X(net_axcord) X(net_aycord) X(bmbr_state_lose_steed) X(bmbr_state_revenge_respawn)      \
  X(bmbr_state_dash) X(steed_ko_zizir) X(bmbr_end_state_powerglove) X(rule_battle_royale_ko) X(steed_step_zizir_red)

#define BOMBER_TEST_NAME(name) inline constexpr char kStub_##name[] = #name;
BOMBER_TEST_STUBS(BOMBER_TEST_NAME)
#undef BOMBER_TEST_NAME

class BomberTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    matchstart::BombGlobals();
    Calls().clear();
    flight_standins::Enter();
    Answers().clear();
#define BOMBER_TEST_ENTER(name) qtx::SetStubStandIn(#name, Record<kStub_##name>);
    BOMBER_TEST_STUBS(BOMBER_TEST_ENTER)
#undef BOMBER_TEST_ENTER
    Answers()["item_is_special"] = [] { return qtx::V(qtx::arg(0) == 113); };
    // The bomber's own action items and bomb kinds as their scripts clear them.
    Answers()["bmbr_clear_d_item"] = [] {
      for (const char* f : {"pr_shield", "pr_bomb_change", "pr_ruse", "pr_rocket", "pr_dash", "pr_whip", "pr_gun",
                            "pr_bomb_conjure", "pr_grapple", "pr_squirt_gun"})
        SetField(qtx::self(), f, qtx::V(0.0));
      return qtx::V();
    };
    Answers()["bmbr_reset_bomb_type"] = [] {
      for (const char* f : kBombTypes) SetField(qtx::self(), f, qtx::V(0.0));
      return qtx::V();
    };
    Answers()["bmbr_set_sprite"] = [] {
      SetField(qtx::self(), "spr", qtx::arg(0));
      return qtx::V();
    };
    Answers()["net_axcord"] = [] { return qtx::arg(0); };
    Answers()["net_aycord"] = [] { return qtx::arg(1); };
    SetGlobal("is_online_mode", V(false));
    SetGlobal("game_active", V(true));
    SetGlobal("vc_type", V(0.0));
    SetGlobal("col_list", Builtin("ds_list_create", {}));
    SetGlobal("bomberstat_item_pick", Zeros(16));
    SetGlobal("bomberstat_stunned", Zeros(16));
    for (const char* sound : {"snd_item", "snd_skull", "snd_nes_item", "snd_plonder", "snd_stun", "snd_item_stun",
                              "snd_death", "snd_nes_death", "snd_disabled", "vc_get", "vc_kick", "vc_special",
                              "vc_glove", "vc_skull", "vc_merged", "vc_fall"})
      SetGlobal(sound, V(SoundId(sound)));
    // A 16 by 16 arena of plain tiles.
    for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_object2",
                              "tile_map_param0", "tile_map_param1", "tile_map_pipe", "tile_map_ceiling"})
      SetGlobal(layer, Grid(16, 16));
    SetGlobal("tile_online_block", Grid(16, 16, -1));
    SetGlobal("tile_online_block_object", Grid(16, 16, -4));
    SetGlobal("active_map_w_minus_1", V(15.0));
    SetGlobal("active_map_h_minus_1", V(15.0));
    SetGlobal("vc_stun", Array({201, 202, 203}));
    SetGlobal("vc_throw", Array({211, 212, 213}));
    SetGlobal("vc_death", Array({221, 222}));
    // What the flight reads: directions, no passages, the room as the arena.
    SetGlobal("dir_to_dx", Array({0, 1, 0, -1}));
    SetGlobal("dir_to_dy", Array({1, 0, -1, 0}));
    for (const char* passage : {"passage_dx", "passage_dy", "passage_dz", "passage_wrap"}) SetGlobal(passage, Zeros(32));
    for (const char* zone : {"zone_push_x", "zone_push_y", "zone_push_z"}) SetGlobal(zone, Zeros(32));
    for (const char* layer : {"tile_map_dir0", "tile_map_param2", "tile_map_zone"}) SetGlobal(layer, Grid(16, 16));
    SetGlobal("active_map_w", V(16.0));
    SetGlobal("active_map_h", V(16.0));
    SetGlobal("stage_width", V(15.0));
    SetGlobal("stage_height", V(15.0));
    for (const char* flag : {"low_gravity_mode", "fxquality", "wet_floor_mode", "nes_mode"}) SetGlobal(flag, V(false));
    SetGlobal("midair_wrap_additional_scr", V(-1.0));
    SetGlobal("timer_delta", V(1.0));
    SetGlobal("snd_bounce", V(0.0));
    // What a skull's disease draw reads: a one-minute skull, bombs allowed.
    SetGlobal("skull_time", V(0.0));
    SetGlobal("bombs_allowed", V(true));
    SetGlobal("full_power_stage", V(false));
  }
  void TearDown() override {
    Calls().clear();
    Answers().clear();
    flight_standins::Leave();
    GameFoldersTest::TearDown();
  }

 public:
  static constexpr const char* kBombTypes[] = {
      "pr_bombtype_remocon", "pr_bombtype_pene",    "pr_bombtype_rubber", "pr_bombtype_power",
      "pr_bombtype_landmine", "pr_bombtype_trace",  "pr_bombtype_danger", "pr_bombtype_cherry",
      "pr_bombtype_bubble",  "pr_bombtype_pile",    "pr_bombtype_heavy",  "pr_bombtype_magnet",
      "pr_bombtype_lighting", "pr_bombtype_blow",   "pr_bombtype_rc",     "pr_bombtype_crumble",
      "pr_bombtype_bowling", "pr_bombtype_missile", "pr_bombtype_ice",    "pr_bombtype_light",
      "pr_bombtype_salt",    "pr_bombtype_gravity", "pr_bombtype_wind",   "pr_bombtype_star",
      "pr_bombtype_vacuum",  "pr_bombtype_propel"};

  // A stand-in number per sound global: 100 + its place in the list.
  static double SoundId(const std::string& name) {
    static const std::vector<std::string> names = {
        "snd_item", "snd_skull", "snd_nes_item", "snd_plonder", "snd_stun", "snd_item_stun", "snd_death",
        "snd_nes_death", "snd_disabled", "vc_get", "vc_kick", "vc_special", "vc_glove", "vc_skull", "vc_merged",
        "vc_fall"};
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return 100.0 + static_cast<double>(i);
    return -1;
  }

  static V NewAt(int32_t object, double x, double y) {
    CInstance* inst = Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  // A field item of a kind at a pixel position.
  static V NewItemAt(int kind, double x, double y, bool hard = false) {
    V item = NewAt(obj_item, x, y);
    SetField(item, "item", V(kind));
    SetField(item, "hard_item", V(hard ? 1.0 : 0.0));
    return item;
  }

  // A bomber of a player on tile (gx, gy), with the variables that its
  // object's creation gives it and the start powers.
  static V NewBomber(double player = 0, double gx = 3, double gy = 3, int32_t object = obj_bomber) {
    V b = NewAt(object, gx * 16, gy * 16);
    // An online mirror runs the bomber's Create on itself.
    if (object == obj_remote_bomber)
      PerformEvent(InstanceOf(b), InstanceOf(b), obj_bomber, EVENT_TYPE_CREATE, 0, true);
    const std::pair<const char*, double> fields[] = {
        {"state", -1},         {"timer", 0},           {"ptimer", 0},           {"dt", 1},
        {"time", 0},           {"can_walk", 1},        {"can_bomb", 1},         {"can_ground", 1},
        {"can_interact", 1},   {"freeze", 0},          {"z", 0},                {"dir", 0},
        {"hp", 1},             {"healthbar", 32},      {"healthbar_display", -4}, {"last_damage_time", -1},
        {"damage_flash", 0},   {"invincible", 0},      {"invincible_bomb", 0},  {"flash", 0},
        {"flash_light", 0},    {"ko_enforce_player", 0}, {"ko_enforce_timer", 0}, {"respawn_seconds", 0},
        {"cosplay", 0},        {"cosplay_hard_item", 0}, {"cosplay_original_sheet", -1}, {"cosplay_original_palette", -1},
        {"cosplay_original_palette_sheet", -1}, {"cosplay_original_walk_type", -1}, {"invisible", 0},
        {"invisible_alpha", 1}, {"draw_partner", -4},  {"items_total", 0},      {"walk_speed", 1},
        {"wet_floor_xs", 0},   {"wet_floor_ys", 0},    {"disease_countdown", 0}, {"disease_lock", 0},
        {"disease_hard_item", 0}, {"merger_countdown", 0}, {"interrupt_sound", -1}, {"zizir_countdown", 0},
        {"com_level", 0},      {"pr_speed_cycle", -1}, {"push_force_x", 0},     {"push_force_y", 0},
        {"input", 0},          {"glove_timing", 0},    {"coverup_mechanism_id", 0}, {"midair_bomber_sprite", -1},
        {"midair_land_lag", 0}, {"midair_wraps", 0},   {"sheet", 40},           {"palette", 1},
        {"palette_sheet", 41}, {"walk_type", 2},       {"team", 0},             {"can_bomb_pass", 0},
        {"can_wall_pass", 0}};
    for (const auto& [name, value] : fields) SetField(b, name, V(value));
    SetField(b, "player", V(player));
    SetField(b, "gx", V(gx));
    SetField(b, "gy", V(gy));
    SetField(b, "stand_sprite", V(int64_t{1}));
    SetField(b, "walk_sprite", V(int64_t{2}));
    SetField(b, "spr", V(int64_t{1}));
    SetField(b, "steed", V(int64_t{0}));
    SetField(b, "wet_floor_stopped", V(false));
    SetField(b, "midair_wrapped", V(false));
    SetField(b, "vest_buffered", V(false));
    SetField(b, "skull_buffered", V(false));
    SetField(b, "item_count", Zeros(128));
    SetField(b, "hard_item_count", Zeros(128));
    SetField(b, "disease", Zeros(11));
    SetField(b, "key", Zeros(11));
    SetField(b, "keyp", Zeros(11));
    SetField(b, "merger_bomber", Builtin("ds_list_create", {}));
    On(b, "bmbr_item_initial_state");
    Calls().clear();
    return b;
  }

  // The match settings and score tables that knock-outs, stuns and damage
  // read: health bars on, no explosion stun, no respawn by itself.
  static void SetUpKnockOutRules() {
    SetGlobal("bomber_next_respawn", Padded({}, 16));
    SetGlobal("bomber_health", Padded({}, 16));
    SetGlobal("battle_mode", V(true));
    SetGlobal("battle_revenge_bomber", V(0.0));
    SetGlobal("ko_item_loss", V(2.0));
    SetGlobal("item_scatter", V(true));
    SetGlobal("team_battle", V(false));
    SetGlobal("bomber_team", Padded({0, 1, 2, 3, 4, 5}, 16));
    // The rule's knock-out hook: a stub script (another rule's hook) that
    // records its calls.
    SetGlobal("game_rule_ko", V(ScriptIndex("rule_battle_royale_ko")));
    SetUpFreshScores();
    SetGlobal("max_bombs", V(8.0));
    SetGlobal("max_fire_range", V(8.0));
    SetGlobal("max_speed", V(8.0));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("time_flux", V(1.0));
    SetGlobal("healthbar_mode", V(1.0));
    SetGlobal("player_explosion_stun", V(false));
    SetGlobal("player_auto_respawn", V(false));
  }
  static void SetUpFreshScores() {
    for (const char* a : {"bomber_revenge_ko", "bomber_total_revenge_ko", "bomber_ko1", "bomber_total_ko"})
      SetGlobal(a, Grid(16, 16));
    SetGlobal("bomber_sd", Padded({}, 16));
    SetGlobal("bomber_total_sd", Padded({}, 16));
  }

  // One simulation step's run of the bomber's state.
  static void Step(const V& b) {
    qtx::Frame frame("test", InstanceOf(b), InstanceOf(b), 0, nullptr);
    bmbr_run_state();
  }
  static void Enter(const V& b, const char* state) { On(b, "bmbr_activate_state", {V(ScriptIndex(state))}); }
  static bool In(const V& b, const char* state) { return Num(b, "state") == ScriptIndex(state); }
  // Runs script name with self = instance.
  static V On(const V& instance, const char* name, std::initializer_list<V> args = {}) {
    return Script(name, args, qtx::Raw(instance)->pObj);
  }
  // An array of n numbers: the given ones first, zeros after.
  static V Padded(std::initializer_list<double> items, int n) {
    V a = Zeros(n);
    int i = 0;
    for (double d : items) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(a), i++), d);
    return a;
  }
  // A w by h grid ([gx][gy]) of one value, and one cell set.
  static V Grid(int w, int h, double fill = 0) {
    V grid;
    for (int i = 0; i < w; ++i) {
      V column;
      for (int j = 0; j < h; ++j) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(column), j), fill);
      RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(grid), i), qtx::Raw(column));
    }
    return grid;
  }
  static void SetCell(const char* global, int gx, int gy, double value) {
    V grid = Global(global);
    V column = grid[gx];
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(column), gy), value);
    RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(grid), gx), qtx::Raw(column));
    SetGlobal(global, grid);
  }
  // Variables of an instance given as a value or by its id.
  static V Field(const V& target, const char* name) {
    return Builtin("variable_instance_get", {target, V(name)});
  }
  static void SetField(const V& target, const char* name, const V& value) {
    Builtin("variable_instance_set", {target, V(name), value});
  }
  // The pixel position of an instance, read and written.
  static void Place(const V& instance, double x, double y) {
    Builtin("variable_instance_set", {instance, V("x"), V(x)});
    Builtin("variable_instance_set", {instance, V("y"), V(y)});
  }
  static double X(const V& instance) { return Builtin("variable_instance_get", {instance, V("x")}).Num(); }
  static double Y(const V& instance) { return Builtin("variable_instance_get", {instance, V("y")}).Num(); }
  static bool Visible(const V& instance) {
    return static_cast<bool>(Builtin("variable_instance_get", {instance, V("visible")}));
  }
  static double Num(const V& instance, const char* field) { return Field(instance, field).Num(); }
  static double Count(const V& bomber, int kind) { return At(Field(bomber, "item_count"), kind); }
  static void SetCount(const V& bomber, int kind, double count) {
    V counts = Field(bomber, "item_count");
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(counts), kind), count);
    SetField(bomber, "item_count", counts);
  }
  static void SetHardCount(const V& bomber, int kind, double count) {
    V counts = Field(bomber, "hard_item_count");
    RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(counts), kind), count);
    SetField(bomber, "hard_item_count", counts);
  }
  // Picks an item of a kind up (silently or not).
  static void Pick(const V& bomber, int kind, bool silent = false, bool hard = false) {
    On(bomber, "bmbr_pick_item", {NewItemAt(kind, 0, 0, hard), V(silent)});
  }
  static double ScriptIndex(const char* name) { return static_cast<double>(Script_FindByName(name)); }

  static std::vector<Call> CallsOf(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : Calls())
      if (c.name == name) out.push_back(c);
    return out;
  }
  static std::vector<std::vector<double>> ArgsOf(const std::string& name) {
    std::vector<std::vector<double>> out;
    for (const Call& c : Calls())
      if (c.name == name) out.push_back(c.args);
    return out;
  }
  // The sounds played with sfx_play_ex, in order.
  static std::vector<double> Sounds() {
    std::vector<double> out;
    for (const Call& c : Calls())
      if (c.name == "sfx_play_ex") out.push_back(c.args.empty() ? -1 : c.args[0]);
    return out;
  }
  static std::vector<double> Sprites() {
    std::vector<double> out;
    for (const Call& c : Calls())
      if (c.name == "bmbr_set_sprite") out.push_back(c.args[0]);
    return out;
  }
  // The flights begun by instances of an object, in their creation order:
  // {z, xs, ys, zs} of each one flying.
  static std::vector<std::vector<double>> Flights(int32_t object = obj_item) {
    std::vector<std::vector<double>> out;
    const int n = Builtin("instance_number", {V(object)}).Int();
    for (int i = 0; i < n; ++i) {
      const V f = Builtin("instance_find", {V(object), V(i)});
      if (!static_cast<bool>(Field(f, "midair_mode"))) continue;
      out.push_back({Num(f, "z"), Num(f, "xs"), Num(f, "ys"), Num(f, "zs")});
    }
    return out;
  }
  static void Online(bool on) {
    SetGlobal("is_online_mode", V(on));
    SetGlobal("bomber_online_control", Array({0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
  }
};

}  // namespace bomber_test
