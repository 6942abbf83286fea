// Tests of the bomb object and its effects: the game started from its own
// data file on an arena of 15 x 13 tiles, the globals a match sets, and
// small stand-ins for the scripts of other subsystems that the bomb calls
// and that are still stubs (kicks into other objects, sound, online
// blocks), each call recorded with its arguments; the real tile layers,
// passability, grid movement, explosions and threat marking.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "tests/game/core/GridFixture.h"
#include "support/MatchStart.h"

struct Call {
  std::string name;
  std::vector<double> args;
};

// Every sprite has four frames, 16 x 16 pixels.
inline void F_SpriteFrames(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 4); }
inline void F_SpriteSide(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, 16); }
inline void InstallBombStandIns() {
  standins::Install();
  standins::Enter("sprite_get_number", F_SpriteFrames, 1, true);
  standins::Enter("sprite_get_width", F_SpriteSide, 1, true);
  standins::Enter("sprite_get_height", F_SpriteSide, 1, true);
}

class BombObjectTest : public GridTest {
 protected:
  void BeforeStart() override { BeforeLinkUp() = InstallBombStandIns; }
  void SetUp() override {
    GridTest::SetUp();
    Calls().clear();
    MakeArena();
    matchstart::BombGlobals();
    for (const char* layer : {"tile_map_dir0", "tile_map_dir1", "tile_map_param2", "tile_online_block_object"})
      SetGlobal(layer, Grid(kW, kH, 0));
    SetGlobal("tile_map_dir2", Grid(kW, kH, -1));
    // No bomber stamped on the occupancy grid.
    SetGlobal("bomber_grid_any", Grid(kW, kH, -100));
    SetGlobal("current_frame", V(100.0));
    SetGlobal("bomb_flash", V(0.0));
    SetGlobal("battle_cpu_level", V(4.0));
    SetGlobal("timer_delta", V(1.0));
    SetGlobal("bomb_chain_fuse", V(8.0));
    SetGlobal("power_fire_range", V(12.0));
    SetGlobal("max_fire_range", V(14.0));
    SetGlobal("rain_state_down", V(false));
    SetGlobal("nes_mode", V(false));
    SetGlobal("fxquality", V(true));
    SetGlobal("is_online_mode", V(0.0));
    SetGlobal("bombsoundlock", Zeros(10));
    SetGlobal("bombsoundlock_time", V(100.0));
    SetGlobal("bomb_explosion_additional_scr", V(-1.0));
    SetGlobal("low_gravity_mode", V(false));
    SetGlobal("seed", V(12345.0));
    SetGlobal("gfx_aesthetic", V(0.0));
    SetGlobal("sfx_aesthetic", V(0.0));
    for (const char* push : {"zone_push_x", "zone_push_y", "zone_push_z"}) SetGlobal(push, Zeros(8));
    for (const char* map : {"gfx_aesthetic_landing_animation", "gfx_aesthetic_bomb_trail", "gfx_aesthetic_smash_animation",
                            "gfx_aesthetic_explosion_type", "sfx_aesthetic_explosion_type", "bomb_burst_sprite_map",
                            "bomb_explosion_particle_sprite_map", "bomb_nonblocking_state", "tprop_explode2bomb",
                            "tprop_explode2item", "db_item_tsa_outline"})
      if (Global(map).IsUndefined()) SetGlobal(map, Builtin("ds_map_create", {}));
    for (const char* sound : {"snd_nes_explosion", "snd_explosionlight", "snd_explosionelec", "snd_explosionsalt",
                              "snd_explosion", "snd_kickstop", "snd_magnetbomb", "snd_defuse"})
      SetGlobal(sound, V(1.0));
    StandIns();
  }

 public:
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  // The stub's call, recorded with its numeric arguments (NaN for others).
  static void Record(const char* name) {
    Call c{name, {}};
    for (int i = 0; i < qtx::argument_count(); ++i) {
      const V& a = qtx::arg(i);
      if (RValue_Kind(qtx::Raw(a)) == VALUE_ARRAY) {  // an action record: its elements
        for (int32_t k = 0; k < Builtin("array_length", {a}).Int(); ++k) c.args.push_back(At(a, k));
      } else if (RValue_Kind(qtx::Raw(a)) == VALUE_OBJECT) {  // an instance: its id
        c.args.push_back(InstanceOf(a)->i_id);
      } else if (RValue_Kind(qtx::Raw(a)) == VALUE_REF) {  // a reference: its index
        c.args.push_back(static_cast<int32_t>(qtx::Raw(a)->v64 & 0xffffffff));
      } else {
        c.args.push_back(Numeric(a) ? a.Num() : NAN);
      }
    }
    Calls().push_back(c);
  }
  static bool Numeric(const V& a) {
    const int32_t k = RValue_Kind(qtx::Raw(a));
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
  }
  static std::vector<Call> CallsOf(const std::string& name) {
    std::vector<Call> out;
    for (const Call& c : Calls())
      if (c.name == name) out.push_back(c);
    return out;
  }

  static V Self() { return qtx::self(); }
  static double X(const V& inst) { return InstanceOf(inst)->x; }
  static double Y(const V& inst) { return InstanceOf(inst)->y; }
  static void MoveTo(const V& inst, double x, double y) {
    InstanceOf(inst)->SetPosition(static_cast<float>(x), static_cast<float>(y));
  }
  static double Tile(const char* layer, int gx, int gy) { return At(Global(layer)[gx], gy); }

  // The stand-ins of the other subsystems' scripts.
  static void StandIns() {
    using qtx::arg;
    qtx::SetStubStandIn("net_acord_single", [] { return V(arg(0).Num() + 64 * arg(1).Num()); });
#define BOMB_TEST_RECORDER(name) \
  qtx::SetStubStandIn(#name, [] { \
    Record(#name);                \
    return V();                   \
  });
    BOMB_TEST_RECORDER(tilesy_panel_paint)
    BOMB_TEST_RECORDER(sfx_play_ex)
    BOMB_TEST_RECORDER(sfx_play_pitch)
    BOMB_TEST_RECORDER(bomb_entered_tile)
    BOMB_TEST_RECORDER(tilesy_clear_my_online_block)
    BOMB_TEST_RECORDER(tilesy_set_online_block)
    BOMB_TEST_RECORDER(bomb_tracing_update_path)
    BOMB_TEST_RECORDER(item_blow_up_effect)
    BOMB_TEST_RECORDER(netsec_item_inst_register)
#undef BOMB_TEST_RECORDER
    qtx::SetStubStandIn("bomb_get_kicked_into", [] {
      Record("bomb_get_kicked_into");
      return V(true);
    });
    qtx::SetStubStandIn("instance_create_new_depth", [] {
      CInstance* inst = Instance_CreateDepth(arg(3).Int(), static_cast<float>(arg(0).Num()),
                                             static_cast<float>(arg(1).Num()), arg(2).Int(), nullptr, nullptr);
      V v;
      RValue_InitObject(qtx::Raw(v), inst);
      return v;
    });
  }

  // A flame on the tile: a floor kind that sets off bombs and burns items.
  static void Burn(int gx, int gy) {
    constexpr double kFlameFloor = 999;
    for (const char* map : {"tprop_explode2bomb", "tprop_explode2item"})
      Builtin("ds_map_set", {Global(map), V(kFlameFloor), V(1.0)});
    SetTile("tile_map_kind0", gx, gy, kFlameFloor);
  }

  // The instance that a reference value names, as an instance value.
  static V Instance(const V& ref) {
    V v;
    RValue_InitObject(qtx::Raw(v), Instance_FindById(static_cast<int32_t>(qtx::Raw(ref)->v64 & 0xffffffff)));
    return v;
  }
  // The instance id that a value names (a reference or a number).
  static double IdOf(const V& v) {
    if (RValue_Kind(qtx::Raw(v)) == VALUE_REF) return static_cast<int32_t>(qtx::Raw(v)->v64 & 0xffffffff);
    if (RValue_Kind(qtx::Raw(v)) == VALUE_OBJECT) return InstanceOf(v)->i_id;
    return v.Num();
  }
  // The id of an instance, as its id variable gives it.
  static V Id(const V& inst) {
    V ref;
    RValue_SetRef(qtx::Raw(ref), REFTYPE_INSTANCE, InstanceOf(inst)->i_id);
    return ref;
  }

  // A bomb made as bomb_create makes it: the instance on the tile's
  // corner, then its mark in the object layer.
  static V NewBomb(int gx, int gy) {
    V bomb = NewAt(obj_bomb, gx * 16.0, gy * 16.0);
    Pushed(bomb);
    SetTile("tile_map_kind2", gx, gy, 512);
    SetTile("tile_map_object2", gx, gy, Id(bomb));
    return bomb;
  }
  // The fields of the pushable parent, as its Create leaves them on a
  // floor that does not move.
  static void Pushed(const V& inst) {
    for (const char* name : {"push_x", "push_y", "push_z", "__depth", "__sx", "__sy", "prev_zone"})
      SetField(inst, name, V(0.0));
    SetField(inst, "push_snapped", V(1.0));
  }
  static void Perform(const V& instance, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(instance), InstanceOf(instance), type, number);
  }
  // One update of phase n, as the update queue runs it.
  static void Phase(const V& instance, int n) {
    SetField(instance, "dt", Global("timer_delta"));
    Perform(instance, EVENT_TYPE_OTHER, 10 + n);
  }
  // The bomb keeps the record of its actions, as an online bomb does.
  static void KeepActions(const V& bomb) { SetField(bomb, "action_list", Builtin("ds_list_create", {})); }
  // The action records the bomb kept, oldest first.
  static std::vector<std::vector<double>> Actions(const V& bomb) {
    std::vector<std::vector<double>> out;
    const V list = Field(bomb, "action_list");
    for (int i = 0; i < Builtin("ds_list_size", {list}).Int(); ++i) {
      const V record = Builtin("ds_list_find_value", {list, V(i)});
      std::vector<double> r;
      for (int32_t k = 0; k < Builtin("array_length", {record}).Int(); ++k) r.push_back(At(record, k));
      out.push_back(r);
    }
    return out;
  }
  // Whether the instance exists and is not marked for removal.
  static bool Alive(const V& instance) {
    CInstance* inst = Instance_FindById(InstanceOf(instance)->i_id);
    return inst != nullptr && (inst->m_instFlags & INSTFLAG_MARKED_DESTROYED) == 0;
  }
};
