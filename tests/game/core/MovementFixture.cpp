#include "MovementFixture.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/TileKinds.h"
#include "support/FlightStandIns.h"
#include "support/MatchStart.h"

// Passability predicates handed to the movers: open unless listed closed.
QTX_SCRIPT_FILE(movement_test_predicates)
QTX_SCRIPT(movement_test_open) {
  const std::pair<int, int> tile{arg(0).Int(), arg(1).Int()};
  MovementTest::Asked().push_back(tile);
  return V(MovementTest::Closed().count(tile) == 0);
}

namespace {
V CreateAtDepth() { return instance_create_depth(arg(0), arg(1), arg(2), arg(3)); }

const char* const kStandIns[] = {"midair_get_gravity", "instance_create_new_depth"};
}  // namespace

void MovementTest::SetUp() {
  GameFoldersTest::SetUp();
  Closed().clear();
  Asked().clear();
  Calls().clear();
  qtx::SetStubStandIn("midair_get_gravity", flight_standins::Gravity);
  qtx::SetStubStandIn("instance_create_new_depth", CreateAtDepth);
  // The tile property maps, as the root object's start makes them, and the
  // Soft layers of the room (none here), as a battle's room start finds them.
  Script("gamevar_define");
  Script("tilesy_soft_prepare_layers");
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2", "tile_map_param0", "tile_map_param1",
                            "tile_map_param2", "tile_map_dir0", "tile_map_zone", "tile_map_ceiling",
                            "tile_map_pipe", "tile_map_open_follow"})
    SetGlobal(layer, Layer(0.0));
  // The layers of the passability predicates: nothing on the object layer,
  // no online reservation, no bomber stamped on the occupancy grid.
  SetGlobal("tile_map_object2", Layer(-4.0));
  SetGlobal("tile_online_block", Layer(-1.0));
  SetGlobal("tile_online_block_object", Layer(-4.0));
  SetGlobal("current_frame", V(100.0));
  SetGlobal("bomber_grid_any", Layer(-100.0));
  SetGlobal("bomber_list", Builtin("ds_list_create", {}));
  SetGlobal("col_list", Builtin("ds_list_create", {}));
  SetGlobal("active_map_w", V(kW));
  SetGlobal("active_map_h", V(kH));
  SetGlobal("active_map_w_minus_1", V(kW - 1));
  SetGlobal("active_map_h_minus_1", V(kH - 1));
  SetGlobal("stage_width", V(kW - 1));
  SetGlobal("stage_height", V(kH - 1));
  SetGlobal("dir_to_dx", Array({0, 1, 0, -1}));
  SetGlobal("dir_to_dy", Array({1, 0, -1, 0}));
  SetGlobal("passage_dx", Zeros(32));
  SetGlobal("passage_dy", Zeros(32));
  SetGlobal("passage_dz", Zeros(32));
  SetGlobal("passage_wrap", Zeros(32));
  SetGlobal("zone_push_x", Zeros(8));
  SetGlobal("zone_push_y", Zeros(8));
  SetGlobal("zone_push_z", Zeros(8));
  for (const char* flag : {"low_gravity_mode", "wet_floor_mode", "nes_mode", "fxquality", "is_online_mode",
                           "player_auto_respawn", "debugging"})
    SetGlobal(flag, V(false));
  SetGlobal("midair_wrap_additional_scr", V(-1));
  SetGlobal("timer_delta", V(1.0));
  SetGlobal("snd_bounce", V(0));
  matchstart::BombGlobals();
}

void MovementTest::TearDown() {
  for (const char* name : kStandIns) qtx::SetStubStandIn(name, nullptr);
  GameFoldersTest::TearDown();
}

std::set<std::pair<int, int>>& MovementTest::Closed() {
  static std::set<std::pair<int, int>> closed;
  return closed;
}
std::vector<std::pair<int, int>>& MovementTest::Asked() {
  static std::vector<std::pair<int, int>> asked;
  return asked;
}
std::vector<std::pair<std::string, std::vector<double>>>& MovementTest::Calls() {
  static std::vector<std::pair<std::string, std::vector<double>>> calls;
  return calls;
}
std::vector<std::vector<double>> MovementTest::CallsOf(const std::string& name) {
  std::vector<std::vector<double>> out;
  for (const auto& [n, args] : Calls())
    if (n == name) out.push_back(args);
  return out;
}
V MovementTest::Record(const char* name) {
  std::vector<double> args;
  for (int i = 0; i < qtx::argument_count(); ++i) args.push_back(qtx::arg(i).Num());
  Calls().emplace_back(name, args);
  return V();
}

V MovementTest::Layer(double value) {
  V columns;
  for (int gx = 0; gx < kW; ++gx) {
    V column;
    for (int gy = 0; gy < kH; ++gy) RValue_AssignReal(RValue_ArrayElementForWrite(Raw(column), gy), value);
    RValue_ArraySet(Raw(columns), Raw(column), nullptr, gx);
  }
  return columns;
}

void MovementTest::Block(int gx, int gy) {
  Closed().insert({gx, gy});
  SetTile("tile_map_kind0", gx, gy, V(static_cast<double>(TILE_HARD)));
}

void MovementTest::SetTile(const char* layer, int gx, int gy, const V& value) {
  RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(layer));
  RValue_Assign(RValue_ArrayElementForWrite(RValue_ArrayElementForWrite(grid, gx), gy), Raw(value));
}

void MovementTest::SetPassage(int p, double dx, double dy, double dz, bool wrap) {
  for (auto [name, value] : {std::pair{"passage_dx", dx}, {"passage_dy", dy}, {"passage_dz", dz}}) {
    RValue* table = g_pGlobalObject->FindOwnVariable(Variable_Find(name));
    RValue_AssignReal(RValue_ArrayElementForWrite(table, p), value);
  }
  RValue* table = g_pGlobalObject->FindOwnVariable(Variable_Find("passage_wrap"));
  RValue_AssignBool(RValue_ArrayElementForWrite(table, p), wrap);
}

V MovementTest::NewAt(int32_t object, double x, double y) {
  CInstance* inst = Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
  V v;
  RValue_InitObject(qtx::Raw(v), inst);
  return v;
}

V MovementTest::Nth(int32_t object, int i) {
  CInstance* inst = Instance_FindById(Builtin("instance_find", {V(object), V(i)}).Int());
  V v;
  if (inst) RValue_InitObject(qtx::Raw(v), inst);
  return v;
}

V MovementTest::Flyer(int32_t object, double x, double y) {
  V inst = NewAt(object, x, y);
  Run("midair_init", inst);
  // The zone parent's Create: the ground zone, snapped.
  for (const char* field : {"push_x", "push_y", "push_z", "prev_zone", "anime_param", "bounce_counter", "midair_wraps",
                            "item"})
    SetField(inst, field, V(0.0));
  SetField(inst, "push_snapped", V(1.0));
  for (const char* field : {"soft_land", "coverup", "punched", "pr_crumble", "pr_heavy"}) SetField(inst, field, V(false));
  SetField(inst, "coverup_bomb", V(-4));
  SetField(inst, "state", Ref("bomb_state_post_land"));  // a state script: flying
  SetField(inst, "gx", V(std::nearbyint(x / 16)));
  SetField(inst, "gy", V(std::nearbyint(y / 16)));
  // A bomb starts plain, with no action history offline (what its
  // creation gives it).
  if (object == obj_bomb || object == obj_coverup_bomb) {
    Run("bomb_reset_type", inst);
    SetField(inst, "action_list", V(-1));
  }
  return inst;
}

int MovementTest::FlyUntilDown(const V& inst, int limit) {
  for (int step = 1; step <= limit; ++step) {
    if (static_cast<bool>(Run("midair_behave", inst))) return step;
    if (!Alive(inst)) return -step;
  }
  return -1;
}

V MovementTest::Ref(const char* name) { return V(static_cast<double>(Script_FindByName(name))); }
