// Bombs and flames on a 15 x 13 arena of the game's data file, set up by
// the real stage grid and tile layers: the battle room entered at that size
// and standardised, its outer ring opened, no hidden items, its Soft layers
// prepared and drawn. Scripts that are still stubs (the online reservation
// layer, gimmick reactions, queued creation, sound) are
// answered by small stand-ins over the same grid arrays; a new cover-up copy
// gets the starting values of the bomb object. Writes to tilemaps are recorded, so
// the real Soft-layer drawing can be counted.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "support/BattleRoomStart.h"
#include "support/BombCreation.h"
#include "support/GameFolders.h"
#include "support/MatchStart.h"
#include "support/ScriptErrors.h"

namespace bombs_test {

using script_errors::Guarded;
using script_errors::ThrownText;

constexpr int kW = 15, kH = 13;

// The grid as the stand-ins see it.
inline const qtx::Global kind0("tile_map_kind0"), kind1("tile_map_kind1"), kind2("tile_map_kind2");
inline const qtx::Global online_block("tile_online_block"), online_object("tile_online_block_object");
inline const qtx::Global soft_blocks("soft_blocks");
inline const qtx::Global solid2explosion("tprop_solid2explosion"), solid2explosion_pene("tprop_solid2explosion_pene");

// Every call of a stand-in script, by name, with its arguments.
struct Call {
  std::string name;
  std::vector<double> args;
};
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
inline qtx::V Note(const char* name) {
  Call c{name, {}};
  for (int i = 0; i < qtx::argument_count(); ++i) {
    const uint32_t k = qtx::arg(i).Kind();
    const bool number = k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL || k == VALUE_REF;
    c.args.push_back(number ? qtx::arg(i).Num() : -999999.0);
  }
  Calls().push_back(c);
  return qtx::V();
}
inline int Count(const std::string& name) {
  int n = 0;
  for (const Call& c : Calls()) n += c.name == name;
  return n;
}

inline qtx::V Gx(const qtx::V& v) { return qtx::clamp(qtx::round(v), 0, kW - 1); }
inline qtx::V Gy(const qtx::V& v) { return qtx::clamp(qtx::round(v), 0, kH - 1); }

inline void InstallStandIns() {
  using qtx::arg;
  using qtx::V;
  qtx::SetStubStandIn("tilesy_set_online_block", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    online_block[gx][gy] = arg(2);
    online_object[gx][gy] = arg(3);
    return Note("tilesy_set_online_block");
  });
  qtx::SetStubStandIn("tilesy_clear_my_online_block", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    if (online_object[gx][gy].Get().Num() == qtx::self().Num()) {
      online_block[gx][gy] = -1;
      online_object[gx][gy] = -4;
    }
    return Note("tilesy_clear_my_online_block");
  });
  qtx::SetStubStandIn("tilesy_switch_surprise_floor", [] { return Note("tilesy_switch_surprise_floor"); });
  qtx::SetStubStandIn("tribal_vine_cut", [] { return Note("tribal_vine_cut"); });
  qtx::SetStubStandIn("tilesy_panel_paint", [] { return Note("tilesy_panel_paint"); });
  qtx::SetStubStandIn("tilesy_burn_neo_grass", [] { return Note("tilesy_burn_neo_grass"); });
  qtx::SetStubStandIn("sfx_play_ex", [] { return Note("sfx_play_ex"); });
  qtx::SetStubStandIn("bomb_state_mine", [] { return Note("bomb_state_mine"); });
}

// Every write to a tilemap, as the engine's own tilemap_set makes it:
// {tilemap, cell, gx, gy}.
inline TRoutine& TilemapSet() {
  static TRoutine routine = nullptr;
  return routine;
}
inline void TilemapSetSpy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  Call c{"tilemap_set", {}};
  for (int i = 0; i < argc; ++i) c.args.push_back(RValue_ToReal(&args[i]));
  Calls().push_back(c);
  TilemapSet()(result, self, other, argc, args);
}
// The Soft-layer drawing that the tile layers made: how often a tile was
// drawn from its block-layer kind (a cell that is no blow-up frame), and the
// blow-up frames 0 to 5 drawn on tile (gx, gy) (cells 2 to 7, 10 to 15 for
// a double soft block).
inline bool BlowUpCell(double cell) { return (cell >= 2 && cell <= 7) || (cell >= 10 && cell <= 15); }
inline int SoftRenders() {
  int n = 0;
  for (const Call& c : Calls()) n += c.name == "tilemap_set" && !BlowUpCell(c.args[1]);
  return n;
}
inline std::vector<double> BlowUpFrames(int gx, int gy) {
  std::vector<double> frames;
  for (const Call& c : Calls())
    if (c.name == "tilemap_set" && c.args[2] == gx && c.args[3] == gy && BlowUpCell(c.args[1]))
      frames.push_back(c.args[1] >= 10 ? c.args[1] - 10 : c.args[1] - 2);
  return frames;
}

inline void Install() {
  standins::Install();
  bomb_creation::Enter();
  const char* name = nullptr;
  int32_t argc = 0;
  Function_GetInfo(Function_FindBuiltin("tilemap_set"), &name, &TilemapSet(), &argc);
  standins::Enter("tilemap_set", TilemapSetSpy, argc, true);
}

}  // namespace bombs_test

class BombsTest : public GameFoldersTest {
 protected:
  void BeforeStart() override { BeforeLinkUp() = bombs_test::Install; }
  void SetUp() override {
    GameFoldersTest::SetUp();
    bombs_test::Calls().clear();
    bombs_test::InstallStandIns();
    Script("gamevar_define");
    Script("gamevar_init");
    bombs_test::Guarded("battle room start", [] {
      // The round's fill hides no item: a soft block a test writes holds none.
      battleroom::Start({[] { Stage(); }, [] { OpenRing(); }, {}, [] { Fill("tile_map_param1", -1); }});
    });
    matchstart::BombGlobals();
    bombs_test::Calls().clear();
    SetGlobal("nes_mode", V(false));
    SetGlobal("gfx_aesthetic", V(0));
    SetGlobal("fxquality", V(1));
    SetGlobal("bomb_chain_fuse", V(8));
    SetGlobal("is_online_mode", V(false));
    for (const char* map : {"sfx_aesthetic_explosion_type", "gfx_aesthetic_bomb_animation",
                            "gfx_aesthetic_explosion_type", "gfx_aesthetic_landing_animation"}) {
      V m = Builtin("ds_map_create", {});
      Builtin("ds_map_set", {m, V(0), V(1)});
      Builtin("ds_map_set", {m, V(1), V(0)});
      SetGlobal(map, m);
    }
    SetGlobal("col_list", Builtin("ds_list_create", {}));
  }

 public:
  // The stage of the match controller's creation: the room of kW x kH
  // tiles, its last column and row.
  static void Stage() {
    for (auto [name, value] : {std::pair{"room_width", bombs_test::kW * 16}, {"room_height", bombs_test::kH * 16}}) {
      RValue v = testvalues::Real(value);
      Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, &v);
    }
    SetGlobal("stage_width", V(bombs_test::kW - 1));
    SetGlobal("stage_height", V(bombs_test::kH - 1));
    SetGlobal("current_frame", V(0));
  }
  // A layout without walls: the outer ring that the arena's set-up made of
  // wrap passages is open floor, and no passage leads anywhere.
  static void OpenRing() {
    for (int gx = 0; gx < bombs_test::kW; ++gx)
      for (int gy = 0; gy < bombs_test::kH; ++gy)
        if (gx == 0 || gy == 0 || gx == bombs_test::kW - 1 || gy == bombs_test::kH - 1)
          Script("tilesy_reset", {V(gx), V(gy)});
    SetGlobal("passage_wrap", Zeros(32));
    SetGlobal("passage_dx", Zeros(32));
    SetGlobal("passage_dy", Zeros(32));
  }

  // Scripts and builtins as the base runs them, a script error escaping
  // with its text. Without a self of its own a script runs as a stage
  // object that is neither a bomb nor a bomber (passability asks who calls).
  static V Script(const char* name, std::initializer_list<V> args = {}, XevObjectBase* self = nullptr) {
    if (self == nullptr) self = qtx::Raw(StageCaller())->pObj;
    return bombs_test::Guarded(name, [&] { return GameFoldersTest::Script(name, args, self); });
  }
  static V StageCaller() {
    if (!static_cast<bool>(GameFoldersTest::Builtin("instance_exists", {V(obj_signal_floor)})))
      NewInstance(obj_signal_floor);
    return FirstOf(obj_signal_floor);
  }
  static V FirstOf(int32_t object) {
    V found = GameFoldersTest::Builtin("instance_find", {V(object), V(0)});
    V out;
    const int32_t id = found.Kind() == VALUE_REF ? static_cast<int32_t>(qtx::Raw(found)->v64) : found.Int();
    if (CInstance* inst = Instance_FindById(id)) RValue_InitObject(qtx::Raw(out), inst);
    return out;
  }
  static V Builtin(const char* name, std::initializer_list<V> args) {
    return bombs_test::Guarded(name, [&] { return GameFoldersTest::Builtin(name, args); });
  }

  // Every cell of a grid layer in the arena holds value.
  static void Fill(const char* layer, double value) {
    for (int gx = 0; gx < bombs_test::kW; ++gx)
      for (int gy = 0; gy < bombs_test::kH; ++gy) SetTile(layer, gx, gy, V(value));
  }
  static void SetTile(const char* layer, int gx, int gy, const V& value) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(layer));
    RValue* column = RValue_ArrayElementForWrite(grid, gx);
    RValue_Assign(RValue_ArrayElementForWrite(column, gy), qtx::Raw(value));
  }
  static V Tile(const char* layer, int gx, int gy) { return Global(layer)[gx][gy]; }

  // Runs a user event of an instance with time step dt.
  static void User(const V& inst, int n, double dt = 1) {
    if (dt >= 0) SetField(inst, "dt", V(dt));
    Perform(inst, EVENT_TYPE_OTHER, 10 + n);
  }
  static void Perform(const V& inst, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(inst), InstanceOf(inst), type, number);  // an error shows its text and exits
  }
  static bool Exists(const V& inst) { return static_cast<bool>(Builtin("instance_exists", {inst})); }
  static V Make(int32_t object, double x, double y) {
    return Builtin("instance_create_depth", {V(x), V(y), V(0), V(object)});
  }
  // Every instance of an object, in instance order.
  static std::vector<V> All(int32_t object) {
    std::vector<V> out;
    const int n = Builtin("instance_number", {V(object)}).Int();
    for (int i = 0; i < n; ++i) out.push_back(Builtin("instance_find", {V(object), V(i)}));
    return out;
  }
  // An instance value as an object value (builtins hand out references).
  static V Inst(const V& v) {
    if (RValue_Kind(qtx::Raw(v)) != VALUE_REF) return v;
    V out;
    CInstance* inst = Instance_FindById(static_cast<int32_t>(qtx::Raw(v)->v64 & 0xffffffff));
    if (inst) RValue_InitObject(qtx::Raw(out), inst);
    return out;
  }
  static XevObjectBase* Obj(const V& v) { return qtx::Raw(Inst(v))->pObj; }
  static CInstance* InstanceOf(const V& v) { return reinterpret_cast<CInstance*>(Obj(v)); }
  static V Field(const V& target, const char* name) { return GameFoldersTest::Field(Inst(target), name); }
  static void SetField(const V& target, const char* name, const V& value) {
    GameFoldersTest::SetField(Inst(target), name, value);
  }
  // A sprite as the game names it.
  static V Sprite(int32_t index) { return V(qtx::Asset{1, index}); }
};
