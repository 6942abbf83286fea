// Tests of the passability predicates and spot queries: the game booted
// from its own data file, an arena of 10 x 8 tiles with empty layers, no
// online blocks and no threat, fresh property maps and scratch lists, and
// instances standing on tiles with a 16 x 16 box from their position, and
// the bomber occupancy grid empty at frame 100.
#pragma once
#include <functional>
#include <string>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"
#include "support/MatchStart.h"

class PassabilityTest : public GameFoldersTest {
 protected:
  static constexpr int kW = 10, kH = 8;

  void SetUp() override {
    GameFoldersTest::SetUp();
    ResetArena();
  }
  // The marks a test's maps start with.
  virtual void MarkKinds() {}

 public:
  // Empties the arena: no instances of the objects the tests put, fresh
  // layers, maps and lists.
  void ResetArena() {
    for (int32_t object : {obj_bomb, obj_bomber, obj_remote_bomber, obj_coverup_bomb, obj_item, obj_npc,
                           obj_zizir_navy_illusion, obj_zizir_violet_bottle, obj_lighting_orb, obj_god_light,
                           obj_speed_stage, obj_no_random_shuffle_here, obj_md_no_spawn, obj_pittrig_pit, obj_vent,
                           obj_signal_floor, obj_danger_zone, obj_pressure_fall})
      Builtin("instance_destroy", {V(object)});
    SetGlobal("active_map_w", V(kW));
    SetGlobal("active_map_h", V(kH));
    SetGlobal("active_map_w_minus_1", V(kW - 1));
    SetGlobal("active_map_h_minus_1", V(kH - 1));
    for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0",
                              "tile_map_param1", "tile_map_param2", "tile_map_pipe", "tile_map_open_follow"})
      SetGlobal(layer, Layer(V(0.0)));
    SetGlobal("tile_map_object2", Layer(V(-4.0)));
    SetGlobal("tile_online_block", Layer(V(-1.0)));
    SetGlobal("tile_online_block_object", Layer(V(-4.0)));
    SetGlobal("tile_map_danger", Layer(V(100.0)));
    SetGlobal("passage_dx", Zeros(32));
    SetGlobal("passage_dy", Zeros(32));
    SetGlobal("passage_dz", Zeros(32));
    for (const char* map :
         {"tprop_solid2player", "tprop_solid2player_bomb", "tprop_solid2player_wall", "tprop_solid2bomb",
          "tprop_solid2bombconjure", "tprop_solid2linebomb", "tprop_solid2explosion", "tprop_solid2explosion_pene",
          "tprop_solid2groundnpc", "tprop_solid2hovernpc", "tprop_solid2item", "tprop_solid2soft",
          "tprop_solid2pressure", "tprop_noshadow", "tprop_explode2bomb", "soft_blocks", "db_item_bad_map"})
      SetGlobal(map, Builtin("ds_map_create", {}));
    SetGlobal("bomber_list", Builtin("ds_list_create", {}));
    SetGlobal("col_list", Builtin("ds_list_create", {}));
    SetGlobal("bomber_online_control", Array({-1, -1, -1, -1}));
    // The occupancy grid: no bomber stamped anywhere yet, frame 100.
    SetGlobal("current_frame", V(100.0));
    SetGlobal("bomber_grid_any", Layer(V(-100.0)));
    V slots;
    for (int i = 0; i < 32; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(slots), i), -100.0);
    SetGlobal("bomber_grid", Layer(slots));
    matchstart::BombGlobals();
    MarkKinds();
  }

  // A w x h grid layer filled with value.
  static V Layer(const V& value, int w = kW, int h = kH) {
    V columns;
    for (int gx = 0; gx < w; ++gx) {
      V column;
      for (int gy = 0; gy < h; ++gy) RValue_Assign(RValue_ArrayElementForWrite(qtx::Raw(column), gy), qtx::Raw(value));
      RValue_ArraySet(qtx::Raw(columns), qtx::Raw(column), nullptr, gx);
    }
    return columns;
  }
  static void SetTile(const char* layer, int gx, int gy, const V& value) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(layer));
    RValue* column = RValue_ArrayElementForWrite(grid, gx);
    RValue_Assign(RValue_ArrayElementForWrite(column, gy), qtx::Raw(value));
  }
  // Bomber slot stamped on tile (gx, gy) at frame (the occupancy grid).
  static void Stamp(int gx, int gy, int slot, double frame) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find("bomber_grid"));
    RValue* cell = RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(grid, gx), gy);
    V slots;  // a cell of its own: the layer's cells share one array
    for (int i = 0; i < 32; ++i)
      RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(slots), i),
                        i == slot ? frame : RValue_ToReal(RValue_ArrayElementOrNull(cell, i)));
    RValue_Assign(cell, qtx::Raw(slots));
    RValue* any = RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(
        g_pGlobalObject->FindOwnVariable(Variable_Find("bomber_grid_any")), gx), gy);
    if (RValue_ToReal(any) < frame) RValue_AssignReal(any, frame);
  }
  // Puts kind into a property map (value 1 unless given).
  static void Mark(const char* map, double kind, const V& value = V(1.0)) {
    Builtin("ds_map_set", {Global(map), V(kind), value});
  }

  // An instance of object standing on tile (gx, gy): at (gx * 16, gy * 16)
  // with a 16 x 16 box, grounded, interacting and vulnerable.
  static V Put(int32_t object, double gx, double gy) {
    V inst = NewInstance(object);
    SetBuiltin(inst, "x", V(gx * 16));
    SetBuiltin(inst, "y", V(gy * 16));
    SetBuiltin(inst, "sprite_index", V(1357));
    SetField(inst, "gx", V(gx));
    SetField(inst, "gy", V(gy));
    SetField(inst, "can_ground", V(true));
    SetField(inst, "can_interact", V(true));
    SetField(inst, "invincible", V(0.0));
    // A cover-up copy's creation is not built yet: a copy stands in for no
    // bomb until a test names one (a bomb's Destroy reads it).
    if (object == obj_coverup_bomb) SetField(inst, "coverup_parent", V(-4.0));
    return inst;
  }
  static void SetBuiltin(const V& inst, const char* name, const V& value) {
    Variable_BuiltIn_Set(InstanceOf(inst), Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, qtx::Raw(value));
  }
  static double Id(const V& inst) { return InstanceOf(inst)->i_id; }
  // Instance n of object, in the engine's order (nullptr when none).
  static CInstance* Nth(int32_t object, int n) {
    const V found = Builtin("instance_find", {V(object), V(n)});
    if (found.Kind() == VALUE_OBJECT) return InstanceOf(found);
    return Instance_FindById(found.Kind() == VALUE_REF ? static_cast<int32_t>(qtx::Raw(found)->v64) : found.Int());
  }
  // A bomb (or cover-up bomb) on its tile, with its mark on the object layer.
  static V PutBomb(int32_t object, int gx, int gy) {
    V bomb = Put(object, gx, gy);
    for (const char* name : {"state", "kicked"}) SetField(bomb, name, V(-1.0));
    SetField(bomb, "countdown", V(150.0));
    SetField(bomb, "coverup_bomb", V(-4.0));
    SetField(bomb, "coverup_parent", V(-4.0));
    SetField(bomb, "z", V(0.0));
    SetTile("tile_map_kind2", gx, gy, V(512.0));
    SetTile("tile_map_object2", gx, gy, V(Id(bomb)));
    return bomb;
  }
  // An item of kind on its tile, with its mark on the object layer.
  static V PutItem(int gx, int gy, double kind) {
    V item = Put(obj_item, gx, gy);
    SetField(item, "item", V(kind));
    SetTile("tile_map_kind2", gx, gy, V(514.0));
    SetTile("tile_map_object2", gx, gy, V(Id(item)));
    return item;
  }
  // A bomber with its powers off.
  static V PutBomber(int32_t object, double gx, double gy) {
    V b = Put(object, gx, gy);
    for (const char* name : {"can_wall_pass", "can_bomb_pass", "push_force_x", "push_force_y", "pr_drill",
                             "pr_bomb_punch", "pr_bomb_kick", "steed"})
      SetField(b, name, V(0.0));
    SetField(b, "player", V(0.0));
    return b;
  }

  // Script name run with self (an instance value, or nothing).
  static V Run(const char* name, std::initializer_list<V> args, const V& self = V()) {
    return Script(name, args, self.Kind() == VALUE_OBJECT ? qtx::Raw(self)->pObj : nullptr);
  }
  static bool Yes(const V& v) { return static_cast<bool>(v); }
  // The report of the error that running fn raises, "" when it raises none.
  static std::string ErrorOf(const std::function<void()>& fn) {
    Reports().clear();
    try {
      fn();
    } catch (const XevQTXException&) {
      return Reports().empty() ? "<no report>" : Reports().back();
    }
    return "";
  }
};
