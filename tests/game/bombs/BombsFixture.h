// Bombs and flames on a 15 x 13 arena of the game's data file. The scripts
// of the tile layers, the passability predicates and the queued creation
// that bombs call are answered by small stand-ins over the same grid
// arrays; a new bomb gets the starting values of the bomb object.
#pragma once
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "support/GameFolders.h"

namespace bombs_test {

constexpr int kW = 15, kH = 13;

inline const char* const kLayers[] = {
    "tile_map_kind0",  "tile_map_kind1",   "tile_map_kind2",   "tile_map_param0",         "tile_map_param1",
    "tile_map_param2", "tile_map_dir1",    "tile_map_dir2",    "tile_map_object0",        "tile_map_object1",
    "tile_map_object2", "tile_online_block", "tile_online_block_object", "tile_map_danger",
    "tile_map_danger_dir", "tile_map_danger_update", "tile_map_danger_object", "tile_map_zone",
    "tile_map_explosion_redirect_src", "tile_map_explosion_redirect_des",
};

// The grid as the stand-ins see it.
inline const qtx::Global kind0("tile_map_kind0"), kind1("tile_map_kind1"), kind2("tile_map_kind2");
inline const qtx::Global param2("tile_map_param2"), dir2("tile_map_dir2"), object2("tile_map_object2");
inline const qtx::Global online_block("tile_online_block"), online_object("tile_online_block_object");
inline const qtx::Global danger("tile_map_danger"), danger_dir("tile_map_danger_dir");
inline const qtx::Global danger_update("tile_map_danger_update"), danger_object("tile_map_danger_object");
inline const qtx::Global soft_blocks("soft_blocks"), stage_width("stage_width"), stage_height("stage_height");
inline const qtx::Global solid2explosion("tprop_solid2explosion"), solid2explosion_pene("tprop_solid2explosion_pene");
inline const qtx::SelfVar s_timer("timer"), s_prev_max_time("prev_max_time"), s_player("player");
inline const qtx::SelfVar s_push_x("push_x"), s_push_y("push_y"), s_push_z("push_z");
inline const qtx::SelfVar s_depth("depth", true);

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

// Whether a flame may stand on the tile, by the game's own tables.
inline bool Open(const qtx::V& gx, const qtx::V& gy, bool pene) {
  const qtx::Global& table = pene ? solid2explosion_pene : solid2explosion;
  for (const qtx::Global* layer : {&kind0, &kind1, &kind2})
    if (qtx::ds_map_find_value(table, (*layer)[gx][gy]) == 1) return false;
  return true;
}

inline void SetThreat(const qtx::V& gx, const qtx::V& gy, const qtx::V& t, const qtx::V& d) {
  const qtx::V old = danger[gx][gy];
  danger[gx][gy] = old > 0 ? qtx::min(old, t) : t;
  if (danger[gx][gy] == t) {
    danger_dir[gx][gy] = d;
    danger_update[gx][gy] = qtx::max(danger_update[gx][gy], 6);
    danger_object[gx][gy] = qtx::self();
  }
}

inline void InstallStandIns() {
  using qtx::arg;
  using qtx::V;
  qtx::SetStubStandIn("accessible_bomb", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    return V(kind1[gx][gy] == 0 && kind2[gx][gy] == 0);
  });
  qtx::SetStubStandIn("tilesy_set_layer2_ex", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    kind2[gx][gy] = arg(2);
    param2[gx][gy] = arg(3);
    dir2[gx][gy] = arg(4);
    object2[gx][gy] = arg(5);
    return Note("tilesy_set_layer2_ex");
  });
  qtx::SetStubStandIn("tilesy_set_layer2", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    if (kind2[gx][gy] != 768) kind2[gx][gy] = arg(2);
    return Note("tilesy_set_layer2");
  });
  qtx::SetStubStandIn("tilesy_set_layer1", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1));
    if (kind1[gx][gy] != 768) kind1[gx][gy] = arg(2);
    return Note("tilesy_set_layer1");
  });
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
  qtx::SetStubStandIn("tilesy_get_bomb", [] {
    return kind2[arg(0)][arg(1)] == 512 ? V(object2[arg(0)][arg(1)]) : V(-4);
  });
  qtx::SetStubStandIn("tilesy_is_pipe_tile", [] { return V(false); });
  qtx::SetStubStandIn("is_soft_on_spot", [] { return V(ds_map_exists(soft_blocks, kind1[Gx(arg(0))][Gy(arg(1))])); });
  qtx::SetStubStandIn("is_bomb_on_spot", [] { return V(kind2[Gx(arg(0))][Gy(arg(1))] == 512); });
  qtx::SetStubStandIn("is_item_on_spot", [] { return V(kind2[Gx(arg(0))][Gy(arg(1))] == 514); });
  qtx::SetStubStandIn("is_mine_bomb_burrowed_on_spot", [] { return V(false); });
  qtx::SetStubStandIn("accessible_explosion_unsafe",
                      [] { return V(Open(arg(0), arg(1), static_cast<bool>(arg(2)))); });
  qtx::SetStubStandIn("accessible_explosion",
                      [] { return V(Open(Gx(arg(0)), Gy(arg(1)), static_cast<bool>(arg(2)))); });
  qtx::SetStubStandIn("tilesy_set_threat", [] {
    SetThreat(Gx(arg(0)), Gy(arg(1)), arg(2), arg(3));
    return V();
  });
  qtx::SetStubStandIn("tilesy_set_threat_unsafe", [] {
    SetThreat(arg(0), arg(1), arg(2), arg(3));
    return V();
  });
  // The unclamped neighbour: only the stage's size holds it.
  qtx::SetStubStandIn("tneighu", [] {
    const V pos = arg(0);
    return qtx::array(qtx::clamp(pos[0] + arg(1), 0, stage_width), qtx::clamp(pos[1] + arg(2), 0, stage_height));
  });
  qtx::SetStubStandIn("get_zone_push", [] {
    s_push_x = 0;
    s_push_y = 0;
    s_push_z = 0;
    return V();
  });
  qtx::SetStubStandIn("instance_create_guo",
                      [] { return qtx::instance_create_depth(arg(0), arg(1), 0, arg(2)); });
  qtx::SetStubStandIn("instance_create",
                      [] { return qtx::instance_create_depth(arg(0), arg(1), s_depth, arg(2)); });
  qtx::SetStubStandIn("tilesy_soft_blow_up", [] {
    const V gx = Gx(arg(0)), gy = Gy(arg(1)), time = arg(2);
    const V owner = arg(3).IsUndefined() ? V(-1) : arg(3);
    if (!ds_map_exists(soft_blocks, kind1[gx][gy])) return V(-4);
    const V burning = qtx::collision_point(gx * 16 + 8, gy * 16 + 8, obj_dying_soft, false, false);
    if (qtx::instance_exists(burning)) {
      if (time > qtx::dot(burning, s_prev_max_time)) {
        qtx::dot(burning, s_timer) = qtx::max(qtx::dot(burning, s_timer), time);
        qtx::dot(burning, s_prev_max_time) = time;
        qtx::dot(burning, s_player) = owner;
        param2[gx][gy] = owner;
      }
      return burning;
    }
    const V block = qtx::instance_create_depth(gx * 16, gy * 16, 0, obj_dying_soft);
    qtx::dot(block, s_timer) = time;
    qtx::dot(block, s_prev_max_time) = time;
    qtx::dot(block, s_player) = owner;
    param2[gx][gy] = owner;
    return block;
  });
  qtx::SetStubStandIn("tilesy_soft_render", [] { return Note("tilesy_soft_render"); });
  qtx::SetStubStandIn("tilesy_soft_render_blownup", [] { return Note("tilesy_soft_render_blownup"); });
  qtx::SetStubStandIn("tilesy_detonate", [] { return Note("tilesy_detonate"); });
  qtx::SetStubStandIn("tilesy_switch_surprise_floor", [] { return Note("tilesy_switch_surprise_floor"); });
  qtx::SetStubStandIn("tribal_vine_cut", [] { return Note("tribal_vine_cut"); });
  qtx::SetStubStandIn("tilesy_panel_paint", [] { return Note("tilesy_panel_paint"); });
  qtx::SetStubStandIn("tilesy_burn_neo_grass", [] { return Note("tilesy_burn_neo_grass"); });
  qtx::SetStubStandIn("sfx_play_ex", [] { return Note("sfx_play_ex"); });
  qtx::SetStubStandIn("bomb_state_mine", [] { return Note("bomb_state_mine"); });
}

// The starting values of a new bomb that the scripts read, then its plain
// kind (the bomb object's creation).
inline void BombDefaults(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  F_InstanceCreateDepth(result, self, other, argc, args);
  const int32_t object = BuiltinArg_GetInt32(args, 3);
  if (object != obj_bomb && object != obj_coverup_bomb) return;
  CInstance* bomb = Instance_FindById(static_cast<int32_t>(result->v64 & 0xffffffff));
  if (!bomb) return;
  auto set = [bomb](const char* name, double value) {
    RValue_AssignReal(bomb->GetVariableForWrite(Variable_FindOrAdd(name)), value);
  };
  const std::pair<const char*, double> values[] = {
      {"player", -1},       {"count_return", -4}, {"ruse", 0},          {"coverup", 0},         {"coverup_bomb", -4},
      {"coverup_parent", -4}, {"countdown", 150},  {"original_countdown", 150}, {"pulse_divider", 50},
      {"state", -1},        {"fire_range", 6},     {"prediction_range", 6}, {"damage_multiplier", 1},
      {"spread_timer", 4},  {"still_time", 30},    {"still_delta", 4},    {"disappear_time", 16}, {"skip_wing", -1},
      {"pile_power", 0},    {"kicked", -1},        {"kicked_speed", 0},   {"launched", 0},        {"z", 0},
      {"missile_dir", 0},   {"propel_dir", -1},    {"tracing_rot", 0},    {"tracing_yt", 0},      {"sindex", 0},
      {"anime_state", -1},  {"anime_ptimer", 0},   {"anime_timer", 0},    {"anime_time", 1},      {"anime_param", 0},
      {"pbomb_danger_frame", 0}, {"cling_player", -1}, {"action_list", -1}, {"push_x", 0}, {"push_y", 0},
      {"push_z", 0},        {"score_chain", 0},    {"pr_revenge", 0},     {"can_paint", 1},
      {"gx", static_cast<double>(static_cast<int>(bomb->x / 16 + 0.5))},
      {"gy", static_cast<double>(static_cast<int>(bomb->y / 16 + 0.5))},
  };
  for (const auto& [name, value] : values) set(name, value);
  if (GameCodeTest::Global("is_online_mode")) {
    const qtx::V list = GameFoldersTest::Builtin("ds_list_create", {});
    RValue_Assign(bomb->GetVariableForWrite(Variable_FindOrAdd("action_list")), qtx::Raw(list));
  }
  GameCodeTest::Script("bomb_reset_type", {}, bomb);
}

inline void Install() {
  standins::Install();
  standins::Enter("instance_create_depth", BombDefaults, -1, true);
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
    SetGlobal("active_map_w", V(bombs_test::kW));
    SetGlobal("active_map_h", V(bombs_test::kH));
    SetGlobal("active_map_w_minus_1", V(bombs_test::kW - 1));
    SetGlobal("active_map_h_minus_1", V(bombs_test::kH - 1));
    SetGlobal("stage_width", V(bombs_test::kW));
    SetGlobal("stage_height", V(bombs_test::kH));
    for (const char* layer : bombs_test::kLayers) Fill(layer, 0);
    Fill("tile_online_block", -1);
    Fill("tile_online_block_object", -4);
    Fill("tile_map_object2", -4);
    Fill("tile_map_explosion_redirect_src", -1);
    Fill("tile_map_explosion_redirect_des", -1);
    SetGlobal("passage_dx", Zeros(8));
    SetGlobal("passage_dy", Zeros(8));
    SetGlobal("passage_dz", Zeros(8));
    SetGlobal("zone_push_x", Zeros(1));
    SetGlobal("zone_push_y", Zeros(1));
    SetGlobal("zone_push_z", Zeros(1));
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
  // Every cell of a grid layer holds value.
  static void Fill(const char* layer, double value) {
    V columns;
    for (int gx = 0; gx < bombs_test::kW; ++gx) {
      V column;
      for (int gy = 0; gy < bombs_test::kH; ++gy)
        RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(column), gy), value);
      RValue_ArraySet(qtx::Raw(columns), qtx::Raw(column), nullptr, gx);
    }
    SetGlobal(layer, columns);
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
    PerformInstanceEvent(InstanceOf(inst), InstanceOf(inst), EVENT_TYPE_OTHER, 10 + n);
  }
  static void Perform(const V& inst, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(inst), InstanceOf(inst), type, number);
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
