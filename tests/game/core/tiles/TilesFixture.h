// Tests of the tile layers: the game started from its own data file, an
// arena set up in the running room, instances placed on tiles (with the
// tile-sized mask sprite where the data file gives them no sprite), and
// stand-ins for the scripts of other subsystems that the tile scripts
// call, recording their calls. Passability and the spot queries are the
// game's own.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "game/core/Objects.h"
#include "game/core/TileKinds.h"
#include "support/GameFolders.h"
#include "support/MatchStart.h"

inline constexpr char kClearMark[] = "npc_a_star_field_clear_mark";
inline constexpr char kMarkInaccessible[] = "npc_a_star_field_mark_inaccessible";
inline constexpr char kVineCut[] = "tribal_vine_cut";

class TilesTest : public GameFoldersTest {
 protected:
  static constexpr int32_t kMaskSprite = 920;

  void SetUp() override {
    GameFoldersTest::SetUp();
    matchstart::BombGlobals();
    Calls().clear();
    qtx::SetStubStandIn(kClearMark, Record<kClearMark>);
    qtx::SetStubStandIn(kMarkInaccessible, Record<kMarkInaccessible>);
    qtx::SetStubStandIn(kVineCut, Record<kVineCut>);
  }
  void TearDown() override {
    for (const char* name : {kClearMark, kMarkInaccessible, kVineCut}) qtx::SetStubStandIn(name, nullptr);
    GameFoldersTest::TearDown();
  }

 public:
  // Calls of the recording stand-ins: name and arguments as numbers.
  static std::vector<std::pair<std::string, std::vector<double>>>& Calls() {
    static std::vector<std::pair<std::string, std::vector<double>>> calls;
    return calls;
  }
  static std::vector<std::vector<double>> CallsOf(const std::string& name) {
    std::vector<std::vector<double>> out;
    for (const auto& [n, args] : Calls())
      if (n == name) out.push_back(args);
    return out;
  }

  // The running room's size in pixels, then the arena standardised for it.
  static void Arena(int32_t width, int32_t height) {
    SetRoomSize(width, height);
    Script("tilesy_standardize_arena");
  }
  static void SetRoomSize(int32_t width, int32_t height) {
    for (auto [name, value] : {std::pair{"room_width", width}, {"room_height", height}}) {
      RValue v = testvalues::Real(value);
      Variable_BuiltIn_Set(nullptr, Variable_BuiltIn_Find(name), ARRAY_NO_INDEX, &v);
    }
  }

  // Element [gx][gy] of a per-tile array.
  static V Cell(const char* array, int gx, int gy) { return Global(array)[gx][gy]; }
  static double Kind(int layer, int gx, int gy) {
    return Cell(("tile_map_kind" + std::to_string(layer)).c_str(), gx, gy).Num();
  }
  static void SetCell(const char* array, int gx, int gy, const V& value) {
    RValue* grid = g_pGlobalObject->FindOwnVariable(Variable_Find(array));
    RValue* column = RValue_ArrayElementForWrite(grid, gx);
    RValue_Assign(RValue_ArrayElementForWrite(column, gy), qtx::Raw(value));
  }
  // The four arrays of a layer at a tile: kind, parameter, direction, object.
  static std::vector<double> Layer(int layer, int gx, int gy) {
    std::vector<double> out;
    for (const char* part : {"kind", "param", "dir", "object"})
      out.push_back(Cell(("tile_map_" + std::string(part) + std::to_string(layer)).c_str(), gx, gy).Num());
    return out;
  }

  // The elements of an array as numbers.
  static std::vector<double> Numbers(const V& array) {
    std::vector<double> out;
    const int32_t n = Builtin("array_length", {array}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(array[i].Num());
    return out;
  }

  // An instance at pixel (x, y), as its id (what scripts store); with the
  // mask sprite when asked.
  static V NewAt(int32_t object, double x, double y, bool masked = false) {
    CInstance* inst = Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    V v;
    Variable_BuiltIn_Get(inst, Variable_BuiltIn_Find("id"), ARRAY_NO_INDEX, qtx::Raw(v));
    if (masked) {
      RValue sprite = testvalues::Real(kMaskSprite);
      Variable_BuiltIn_Set(inst, Variable_BuiltIn_Find("sprite_index"), ARRAY_NO_INDEX, &sprite);
    }
    return v;
  }
  // An instance named by its id (as scripts return them) or by itself.
  static V Obj(const V& v) {
    if (v.Kind() == VALUE_OBJECT) return v;
    V out;
    const int32_t id = v.Kind() == VALUE_REF ? static_cast<int32_t>(qtx::Raw(v)->v64) : v.Int();
    if (CInstance* inst = Instance_FindById(id)) RValue_InitObject(qtx::Raw(out), inst);
    return out;
  }
  static CInstance* InstanceOf(const V& v) { return GameFoldersTest::InstanceOf(Obj(v)); }
  static V Field(const V& target, const char* name) { return GameFoldersTest::Field(Obj(target), name); }
  static void SetField(const V& target, const char* name, const V& value) {
    GameFoldersTest::SetField(Obj(target), name, value);
  }
  static double Id(const V& instance) { return InstanceOf(instance)->i_id; }
  static XevObjectBase* Self(const V& instance) { return qtx::Raw(Obj(instance))->pObj; }
  static bool Exists(const V& instance) { return static_cast<bool>(Builtin("instance_exists", {instance})); }


 private:
  template <const char* kName>
  static V Record() {
    std::vector<double> args;
    for (int i = 0; i < qtx::argument_count(); ++i) args.push_back(qtx::arg(i).Num());
    Calls().emplace_back(kName, args);
    return V();
  }
};
