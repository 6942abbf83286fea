// Tests of the battle flow: the game started from its own data file with
// two test objects beside the game's (an update-queue member and a
// simulated kind, each logging its phase and user events), a log of what
// ran, and stand-ins for the rule hooks and the scripts of other
// subsystems that the battle flow calls.
#pragma once
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"

// The test objects: a child of the update-queue parent and a child of the
// fourth simulated kind.
constexpr int obj_test_member = 2000;
constexpr int obj_test_kind = 2001;

class BattleTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    TestObjects() = {{"obj_test_member", obj_test_member, par_global_update_object},
                     {"obj_test_kind", obj_test_kind, par_simulated_object}};
    Log().clear();
    GameFoldersTest::SetUp();
  }
  void TearDown() override {
    GameFoldersTest::TearDown();
    TestObjects().clear();
  }

 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // The instance that a script's result names (an instance reference or
  // id), as an object value; undefined when none exists.
  static V Inst(const V& v) {
    CInstance* inst = Instance_FindById(static_cast<int32_t>(qtx::Raw(v)->v64 & 0xffffffff));
    if (RValue_Kind(qtx::Raw(v)) != VALUE_REF) inst = Instance_FindById(v.Int());
    V out;
    if (inst) RValue_InitObject(qtx::Raw(out), inst);
    return out;
  }
  // An arena of w x h tiles, every layer 0, no passages; the active map
  // is the whole of it.
  static void MakeArena(int w, int h) {
    for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0", "tile_map_param1",
                              "tile_map_param2", "tile_map_dir0", "tile_map_dir1", "tile_map_dir2", "tile_map_object0",
                              "tile_map_object1", "tile_map_object2", "tile_map_zone"}) {
      V columns = Builtin("array_create", {V(w), V(0)});
      for (int gx = 0; gx < w; ++gx) Builtin("array_set", {columns, V(gx), Zeros(h)});
      SetGlobal(layer, columns);
    }
    for (const char* table : {"passage_dx", "passage_dy", "passage_dz"}) SetGlobal(table, Zeros(32));
    SetGlobal("active_map_w", V(static_cast<double>(w)));
    SetGlobal("active_map_h", V(static_cast<double>(h)));
    SetGlobal("active_map_w_minus_1", V(w - 1.0));
    SetGlobal("active_map_h_minus_1", V(h - 1.0));
  }
  static void SetTile(const char* layer, int gx, int gy, double value) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(layer));
    RValue_AssignReal(RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(grid, gx), gy), value);
  }
  static double Tile(const char* layer, int gx, int gy) { return At(Global(layer)[gx], gy); }
  // A plain instance to run scripts with as self (as game code runs them).
  static XevObjectBase* Caller() {
    static V caller;
    if (Instance_Number(obj_confetti_launcher) == 0) caller = NewInstance(obj_confetti_launcher);
    return qtx::Raw(caller)->pObj;
  }
  // An array of values.
  static V Values(std::initializer_list<V> items) {
    V array = Builtin("array_create", {V(static_cast<int>(items.size())), V(0)});
    int i = 0;
    for (const V& item : items) Builtin("array_set", {array, V(i++), item});
    return array;
  }
  static V ScriptIndexOf(const char* name) { return V(static_cast<double>(Script_FindByName(name))); }

  // An update-queue member with its priorities and a tag for the log.
  static V Member(const char* tag, std::initializer_list<double> priority) {
    const V m = NewInstance(obj_test_member);
    SetField(m, "tag", V(tag));
    SetField(m, "ev_priority", Array(priority));
    return m;
  }
  static V Kind(const char* tag) {
    const V k = NewInstance(obj_test_kind);
    SetField(k, "tag", V(tag));
    return k;
  }

};
