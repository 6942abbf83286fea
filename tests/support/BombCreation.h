// The creation of objects whose Create events are not in the game's data
// yet, as far as the scripts read it: instance_create_depth entered over
// the engine's own, which then gives the zone-push parent's fields to its
// riders without a parent yet, a kicked soft block its tile, and a new
// cover-up bomb the starting values of the bomb object and the plain kind
// (the bomb object and the field item run their own Create events).
#pragma once
#include <string>
#include <utility>

#include "VU_Raveru/Files/Function/Function_Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "game/qtx/Script.h"
#include "support/GameFolders.h"
#include "support/GameStandIns.h"

namespace bomb_creation {

// Whether instances of the object ride moving zones without the zone-push
// parent in the game data yet.
inline bool RidesZones(int32_t object) { return object == obj_coverup_bomb || object == obj_kicked_soft; }

// The creation of objects whose Create events are not built yet, as far as
// the scripts read it: the zone-push parent's fields, a kicked soft block's
// tile, and a new cover-up bomb's starting values and plain kind.
inline void Defaults(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  F_InstanceCreateDepth(result, self, other, argc, args);
  const int32_t object = BuiltinArg_GetInt32(args, 3);
  CInstance* bomb = Instance_FindById(static_cast<int32_t>(result->v64 & 0xffffffff));
  if (!bomb) return;
  auto set = [bomb](const char* name, double value) {
    RValue_AssignReal(bomb->GetVariableForWrite(Variable_FindOrAdd(name)), value);
  };
  const double gx = static_cast<int>(bomb->x / 16 + 0.5), gy = static_cast<int>(bomb->y / 16 + 0.5);
  if (object == obj_kicked_soft) {  // a kicked soft block keeps its tile
    set("gx", gx);
    set("gy", gy);
  }
  if (RidesZones(object)) {
    // The zone-push parent's creation: locked to the zone of its tile,
    // unless the object's own creation already chose.
    const qtx::V zone = GameCodeTest::Global("tile_map_zone")[qtx::clamp(qtx::V(gx), 0, GameCodeTest::Global("active_map_w_minus_1"))]
                                                             [qtx::clamp(qtx::V(gy), 0, GameCodeTest::Global("active_map_h_minus_1"))];
    const std::pair<const char*, double> push[] = {
        {"prev_zone", zone.Num()},
        {"push_snapped", 1},
        {"push_x", qtx::V(GameCodeTest::Global("zone_push_x")[zone]).Num()},
        {"push_y", qtx::V(GameCodeTest::Global("zone_push_y")[zone]).Num()},
        {"push_z", qtx::V(GameCodeTest::Global("zone_push_z")[zone]).Num()},
    };
    for (const auto& [name, value] : push)
      if (!bomb->FindOwnVariable(Variable_FindOrAdd(name))) set(name, value);
  }
  if (object != obj_coverup_bomb) return;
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
      {"soft_land", 0},     {"punched", 0},        {"detonate_gx", 0},   {"detonate_gy", 0},    {"reduce_countdown", 150}, {"reduce_countdown_timer", 0},
      {"gx", gx},           {"gy", gy},
  };
  for (const auto& [name, value] : values) set(name, value);
  if (GameCodeTest::Global("is_online_mode")) {
    const qtx::V list = GameFoldersTest::Builtin("ds_list_create", {});
    RValue_Assign(bomb->GetVariableForWrite(Variable_FindOrAdd("action_list")), qtx::Raw(list));
  }
  GameCodeTest::Script("bomb_reset_type", {}, bomb);
}

// The bomb kinds of a bomber cleared: the bomb-kind reset, not built yet.
inline qtx::V ResetBombKinds() {
  CInstance* bomber = reinterpret_cast<CInstance*>(qtx::Raw(qtx::self())->pObj);
  for (const char* kind : {"remocon", "pene", "rubber", "power", "landmine", "trace", "danger", "cherry", "bubble",
                           "pile", "heavy", "magnet", "lighting", "rc", "blow", "crumble", "bowling", "missile", "ice",
                           "light", "salt", "gravity", "wind", "star", "vacuum", "propel"})
    RValue_AssignReal(bomber->GetVariableForWrite(Variable_FindOrAdd((std::string("pr_bombtype_") + kind).c_str())), 0);
  return qtx::V();
}

// Enters the creation over instance_create_depth (before the link-up).
inline void Enter() { standins::Enter("instance_create_depth", Defaults, -1, true); }

}  // namespace bomb_creation
