// Tests of the bomber object: the game booted from its own data file, a
// small arena of 24 by 14 tiles in the grid globals with the movement's
// tables and the match globals that the bomber core reads, and the
// neighbours' scripts that are stubs yet answered by small stand-ins:
// tiles of block kind 0 are free to bombers, the flight's gravity and the
// field item's Create come from the shared flight stand-ins, and every
// other recorded stub call is kept with its arguments.
#pragma once
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"
#include "support/BomberCoreGlobals.h"
#include "support/FlightStandIns.h"

class BomberTest : public GameFoldersTest {
 protected:
  static constexpr int kW = 24, kH = 14;

  void SetUp() override {
    GameFoldersTest::SetUp();
    Calls().clear();
    flight_standins::Enter();
    MakeArena();
    EnterRecorders(std::make_index_sequence<std::size(kRecorded)>());
    qtx::SetStubStandIn("accessible_bomber", [] { return V(Free(qtx::arg(0), qtx::arg(1))); });
    qtx::SetStubStandIn("accessible_bomber_unsafe", [] { return V(Free(qtx::arg(0), qtx::arg(1))); });
    qtx::SetStubStandIn("accessible_bomb_unsafe", [] {
      return V(Free(qtx::arg(0), qtx::arg(1)) && Cell("tile_map_kind2", qtx::arg(0).Int(), qtx::arg(1).Int()) == 0);
    });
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
  static bool Free(const V& gx, const V& gy) {
    const int x = gx.Int(), y = gy.Int();
    if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
    return Cell("tile_map_kind1", x, y) == 0;
  }

  void MakeArena() {
    for (const char* grid : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0", "tile_map_param2",
                             "tile_map_dir0", "tile_online_block", "tile_map_pipe", "tile_map_ceiling"})
      SetGlobal(grid, Grid(0));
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
    SetGlobal("tprop_drillable", Builtin("ds_map_create", {}));
    for (const char* flag : {"is_online_mode", "healthbar_mode", "player_explosion_stun", "pressure_power", "debugging",
                             "skull_type", "inv_frame_bomb", "player_carry", "bombs_allowed", "full_power_stage",
                             "player_auto_respawn", "wet_floor_mode"})
      SetGlobal(flag, V(0.0));
    SetGlobal("bombs_allowed", V(true));
    SetGlobal("skull_time", V(0.0));
    SetGlobal("bomb_chain_fuse", V(8.0));
    SetGlobal("current_frame", V(100.0));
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
  static V NewAt(int32_t object, float x, float y) {
    CInstance* inst = Instance_CreateDepth(object, x, y, 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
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
  static constexpr const char* kAnswered[] = {"accessible_bomber", "accessible_bomber_unsafe",
                                              "accessible_bomb_unsafe", "bmbr_set_sprite"};
  // Stubs whose calls are recorded.
  static constexpr const char* kRecorded[] = {
      "bmbr_place_bomb",    "sidepanel_refresh", "sfx_stop",           "ai_work",     "netpro_add",
      "bmbr_start_lerp_jump", "sfx_play_ex",     "bmbr_state_shield",  "bmbr_state_rocket", "bmbr_electric_stun",
      "bmbr_kick_bomb",     "bmbr_handle_kick_lag", "create_item",     "bmbr_remocon", "bmbr_stop_kicked_bombs"};
};
