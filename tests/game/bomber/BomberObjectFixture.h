// Tests of the bomber object: the game booted from its own data file, a
// small arena of 24 by 14 tiles in the grid globals with the tile property
// maps, the movement's tables and the match globals that the bomber core
// and the real passability and bomb placing read, and the neighbours'
// scripts that are stubs yet answered by small stand-ins: the flight's
// gravity comes from the shared flight stand-in, new bombs and items run
// their own Create events over the match-start globals, and every other
// recorded stub call is kept with its arguments. A tile of block
// kind 1 (a hard block) is closed.
#pragma once
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"
#include "support/BombCreation.h"
#include "support/BomberCoreGlobals.h"
#include "support/FlightStandIns.h"
#include "support/MatchStart.h"

class BomberTest : public GameFoldersTest {
 protected:
  static constexpr int kW = 24, kH = 14;

  void BeforeStart() override {
    BeforeLinkUp() = [] {
      standins::Install();
      bomb_creation::Enter();
    };
  }
  void SetUp() override {
    GameFoldersTest::SetUp();
    Calls().clear();
    flight_standins::Enter();
    MakeArena();
    matchstart::BombGlobals();
    EnterRecorders(std::make_index_sequence<std::size(kRecorded)>());
    // Every bomb-kind flag of the bomber cleared.
    qtx::SetStubStandIn("bmbr_reset_bomb_type", bomb_creation::ResetBombKinds);
    qtx::SetStubStandIn("bmbr_set_sprite", [] {
      Record("bmbr_set_sprite");
      SetField(qtx::self(), "spr", qtx::arg(0));
      return V();
    });
  }
  void TearDown() override {
    for (const char* name : kAnswered) qtx::SetStubStandIn(name, nullptr);
    for (const char* name : kRecorded) qtx::SetStubStandIn(name, nullptr);
    flight_standins::Leave();
    GameFoldersTest::TearDown();
  }

 public:
  // Stub calls: name and arguments as numbers.
  using Call = std::pair<std::string, std::vector<double>>;
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  static std::vector<std::vector<double>> CallsOf(const std::string& name) {
    std::vector<std::vector<double>> out;
    for (const auto& [n, args] : Calls())
      if (n == name) out.push_back(args);
    return out;
  }
  static V Record(const char* name) {
    std::vector<double> args;
    // Arguments that are not numbers (undefined, arrays, methods) as NaN.
    for (int i = 0; i < qtx::argument_count(); ++i) {
      const RValue* a = qtx::Raw(qtx::arg(i));
      const int kind = RValue_Kind(a);
      const bool number = kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
      args.push_back(number ? qtx::arg(i).Num() : std::nan(""));
    }
    Calls().emplace_back(name, args);
    return V();
  }

  // --- the arena --------------------------------------------------------------

  static V Grid(double value) {
    V columns;
    for (int gx = 0; gx < kW; ++gx) {
      V column;
      for (int gy = 0; gy < kH; ++gy) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(column), gy), value);
      RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(columns), gx), qtx::Raw(column));
    }
    return columns;
  }
  static double Cell(const char* grid, int gx, int gy) { return At(Global(grid)[gx], gy); }
  static void SetCell(const char* grid, int gx, int gy, const V& value) {
    V g = Global(grid);
    V column = g[gx];
    RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(column), gy), qtx::Raw(value));
    RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(g), gx), qtx::Raw(column));
    SetGlobal(grid, g);
  }

  void MakeArena() {
    Script("gamevar_define");  // the tile property maps
    for (const char* grid : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0", "tile_map_param2",
                             "tile_map_dir0", "tile_map_dir2", "tile_map_pipe", "tile_map_ceiling", "tile_map_open_follow"})
      SetGlobal(grid, Grid(0));
    SetGlobal("tile_online_block", Grid(-1));
    for (const char* grid : {"tile_map_object0", "tile_map_object1", "tile_map_object2", "tile_online_block_object"})
      SetGlobal(grid, Grid(-4));
    SetGlobal("tile_map_danger", Grid(0));
    SetGlobal("tile_map_zone", Grid(0));
    for (const char* zone : {"zone_push_x", "zone_push_y", "zone_push_z"}) SetGlobal(zone, Zeros(32));
    SetGlobal("active_map_w_minus_1", V(kW - 1.0));
    SetGlobal("active_map_h_minus_1", V(kH - 1.0));
    // The grid movement's tables: the room is the arena, no passages.
    SetGlobal("active_map_w", V(kW * 1.0));
    SetGlobal("active_map_h", V(kH * 1.0));
    SetGlobal("stage_width", V(kW - 1.0));
    SetGlobal("stage_height", V(kH - 1.0));
    SetGlobal("tile_map_param1", Grid(0));
    SetGlobal("dir_to_dx", Array({0, 1, 0, -1}));
    SetGlobal("dir_to_dy", Array({1, 0, -1, 0}));
    for (const char* passage : {"passage_dx", "passage_dy", "passage_dz", "passage_wrap"}) SetGlobal(passage, Zeros(32));
    for (const char* flag : {"low_gravity_mode", "fxquality"}) SetGlobal(flag, V(false));
    SetGlobal("midair_wrap_additional_scr", V(-1.0));
    SetGlobal("snd_bounce", V(1.0));
    SetGlobal("col_list", Builtin("ds_list_create", {}));
    for (const char* stat : {"bomberstat_walk_distance", "bomberstat_graze_time", "bomberstat_risk_time",
                             "bomberstat_bombjuggle", "bomberstat_bombpunch", "bomberstat_bombdrill",
                             "bomberstat_softdrill", "bomberstat_push"})
      SetGlobal(stat, Zeros(16));
    SetGlobal("game_active", V(true));
    SetGlobal("timer_delta", V(1.0));
    SetGlobal("easy_cornering", V(false));
    SetGlobal("battle_cpu_level", V(2.0));
    SetGlobal("item_spawn_setting", Zeros(128));
    SetGlobal("steed_bomber_step_script", Builtin("ds_map_create", {}));
    SetGlobal("db_sheet2holdtype", Builtin("ds_map_create", {}));
    SetGlobal("db_sheet2idle", Builtin("ds_map_create", {}));
    for (const char* flag : {"is_online_mode", "healthbar_mode", "player_explosion_stun", "pressure_power", "debugging",
                             "skull_type", "inv_frame_bomb", "player_carry", "bombs_allowed", "full_power_stage",
                             "player_auto_respawn", "wet_floor_mode"})
      SetGlobal(flag, V(0.0));
    SetGlobal("bombs_allowed", V(true));
    SetGlobal("skull_time", V(0.0));
    SetGlobal("bomb_chain_fuse", V(8.0));
    SetGlobal("current_frame", V(100.0));
    // No bomber stamped on the occupancy grid yet.
    SetGlobal("bomber_grid_any", Grid(-100));
    SetGlobal("bomber_list", Builtin("ds_list_create", {}));
    // Bomb placing: the ordinary fuse, special bombs unlimited, no hooks.
    SetGlobal("bomberstat_bombset", Zeros(16));
    for (const char* flag : {"bomb_fuse", "special_bomb_limit", "time_flux_pending_change_frames_left", "online_frame_ping"})
      SetGlobal(flag, V(0.0));
    SetGlobal("time_flux_pending_change_target", V(1.0));
    SetGlobal("bomb_place_additional_scr", Builtin("array_create", {V(0.0)}));
    for (const char* sound : {"snd_bomb", "snd_nes_bomb", "snd_rcbomb2"}) SetGlobal(sound, V(1.0));
    for (const char* sound : {"snd_infect", "vc_infected", "snd_spring", "snd_sarvik_stone", "snd_current", "snd_skull",
                              "snd_seesaw2", "snd_disabled"})
      SetGlobal(sound, V(1.0));
    SetBomberCoreGlobals();
  }

  // --- bombers ----------------------------------------------------------------

  static V NewBomber(int gx, int gy) {
    CInstance* inst = Instance_CreateDepth(obj_bomber, gx * 16.0f, gy * 16.0f, 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    // What the zone parent's Create gives a rider: the ground zone.
    SetField(v, "prev_zone", V(0.0));
    SetField(v, "push_snapped", V(1.0));
    for (const char* push : {"push_x", "push_y", "push_z"}) SetField(v, push, V(0.0));
    return v;
  }
  // An instance as game code creates one.
  static V NewAt(int32_t object, float x, float y) {
    const V made = Builtin("instance_create_depth", {V(x), V(y), V(0.0), V(object)});
    V v;
    RValue_InitObject(qtx::Raw(v), Instance_FindById(static_cast<int32_t>(qtx::Raw(made)->v64 & 0xffffffff)));
    return v;
  }
  // Instance n of object (instance_find), as a value; undefined when none.
  static V Nth(int32_t object, int n = 0) {
    CInstance* inst = Instance_FindById(Builtin("instance_find", {V(object), V(n)}).Int());
    V v;
    if (inst) RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  static double Id(const V& inst) { return InstanceOf(inst)->i_id; }
  // A bomber that acts at once: no input lock, no invulnerability.
  static V ReadyBomber(int gx, int gy) {
    V b = NewBomber(gx, gy);
    SetField(b, "control_lock", V(0.0));
    SetField(b, "invincible", V(0.0));
    SetField(b, "force_update", V(false));
    return b;
  }
  static void UserEvent(const V& b, int n) {
    PerformInstanceEvent(InstanceOf(b), InstanceOf(b), EVENT_TYPE_OTHER, 10 + n);
  }
  // One simulation step of one bomber: input, move and act, after-move.
  static void Step(const V& b) {
    UserEvent(b, 4);
    UserEvent(b, 5);
    UserEvent(b, 6);
  }
  static double Num(const V& b, const char* name) { return Field(b, name).Num(); }
  // The way a flight begun since the last Ground goes, from its speeds; -1
  // when none began.
  static double LaunchDir(const V& b) {
    const double xs = Num(b, "xs"), ys = Num(b, "ys");
    if (!static_cast<bool>(Field(b, "midair_mode"))) return -1;
    return ys > 0 ? 0 : xs > 0 ? 1 : ys < 0 ? 2 : xs < 0 ? 3 : -1;
  }
  static bool Hopped(const V& b) { return static_cast<bool>(Field(b, "midair_1tile_hop")); }
  static void Ground(const V& b) {
    SetField(b, "midair_mode", V(false));
    SetField(b, "midair_1tile_hop", V(false));
    for (const char* speed : {"xs", "ys", "zs", "z"}) SetField(b, speed, V(0.0));
  }
  static int ScriptIndex(const char* name) { return Script_FindByName(name); }
  static V RunOn(const V& b, const char* script, std::initializer_list<V> args = {}) {
    return Script(script, args, qtx::Raw(b)->pObj);
  }

 private:
  template <size_t I>
  static V RecordNth() {
    return Record(kRecorded[I]);
  }
  template <size_t... I>
  static void EnterRecorders(std::index_sequence<I...>) {
    (qtx::SetStubStandIn(kRecorded[I], &RecordNth<I>), ...);
  }
  // Stubs answered here besides the recorded ones.
  static constexpr const char* kAnswered[] = {"bmbr_reset_bomb_type", "bmbr_set_sprite"};
  // Stubs whose calls are recorded.
  static constexpr const char* kRecorded[] = {
      "sidepanel_refresh", "sfx_stop",           "ai_work",     "netpro_add",
      "bmbr_start_lerp_jump", "sfx_play_ex",     "bmbr_state_shield",  "bmbr_state_rocket", "bmbr_electric_stun",
      "bmbr_kick_bomb",     "bmbr_handle_kick_lag", "bmbr_remocon", "bmbr_stop_kicked_bombs"};
};
