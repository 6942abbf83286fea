// Tests of the game's constant tables: the game started from its own data
// file, with readers of maps, lists and arrays as plain numbers, stand-ins
// for the builtins that are stubs yet (merge_color, the particle types)
// and for the stub scripts the tables call, each recording its calls.
#pragma once
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Script.h"
#include "support/GameFolders.h"

class TablesTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    Calls().clear();
    s_nextParticleType = 0;
    standins::Enter("merge_color", F_MergeColor, 3, false);
    standins::Enter("part_type_create", F_PartTypeCreate, 0, false);
    EnterSpy<kPartTypeSprite>();
    EnterSpy<kPartTypeSize>();
    EnterSpy<kPartTypeScale>();
    EnterSpy<kPartTypeAlpha2>();
    EnterSpy<kPartTypeAlpha3>();
    EnterSpy<kPartTypeLife>();
    EnterSpy<kPartTypeBlend>();
    EnterSpy<kPartTypeSpeed>();
    EnterSpy<kPartTypeDirection>();
    qtx::SetStubStandIn("bomberstat_reset", [] { return Record("bomberstat_reset"); });
    qtx::SetStubStandIn("tile_cache_define", [] { return Record("tile_cache_define"); });
  }
  void TearDown() override {
    for (const char* name : {"bomberstat_reset", "tile_cache_define"})
      qtx::SetStubStandIn(name, nullptr);
    GameFoldersTest::TearDown();
  }

 public:
  // Calls of the stand-ins and stub scripts: name and arguments as
  // numbers (references as their index).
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

  // Calls script name with a list of arguments.
  static V Call(const char* name, const std::vector<V>& args) {
    std::vector<RValue> flat;
    for (const V& a : args) flat.push_back(*qtx::Raw(a));
    V result;
    Script_Run(Script_FindByName(name), nullptr, nullptr, static_cast<int32_t>(flat.size()), qtx::Raw(result),
               flat.data());
    return result;
  }

  // The keys of a map as numbers, in ascending order.
  static std::vector<double> Keys(const V& map) {
    std::vector<double> out;
    const V keys = Builtin("ds_map_keys_to_array", {map});
    const int32_t n = Builtin("array_length", {keys}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(keys[i].Num());
    std::sort(out.begin(), out.end());
    return out;
  }
  static V Find(const V& map, const V& key) { return Builtin("ds_map_find_value", {map, key}); }
  static bool Has(const V& map, const V& key) { return static_cast<bool>(Builtin("ds_map_exists", {map, key})); }
  // The elements of a list or an array as numbers.
  static std::vector<double> ListOf(const V& list) {
    std::vector<double> out;
    const int32_t n = Builtin("ds_list_size", {list}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(Builtin("ds_list_find_value", {list, V(i)}).Num());
    return out;
  }
  static std::vector<double> ArrayOf(const V& array) {
    std::vector<double> out;
    const int32_t n = Builtin("array_length", {array}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(array[i].Num());
    return out;
  }
  static int32_t Length(const V& array) { return Builtin("array_length", {array}).Int(); }
  // The index a script reference of the game holds.
  static double ScriptIndex(const char* name) { return static_cast<double>(Script_FindByName(name)); }
  // A reference to an asset of a kind, and whether v is one.
  static V Ref(int32_t kind, int32_t index) { return V(qtx::Asset{kind, index}); }
  static bool IsRef(const V& v, int32_t kind, int32_t index) {
    return v.Kind() == VALUE_REF && v == Ref(kind, index) && (qtx::Raw(v)->v64 >> 32) == (0x1000000 + kind);
  }

 private:
  // A stub script's call: its arguments as numbers.
  static V Record(const char* name) {
    std::vector<double> args;
    for (int i = 0; i < qtx::argument_count(); ++i) args.push_back(qtx::arg(i).Num());
    Calls().emplace_back(name, args);
    return V();
  }

  static void F_MergeColor(RValue* result, CInstance*, CInstance*, int, RValue* args) {
    const double c1 = BuiltinArg_GetReal(args, 0), c2 = BuiltinArg_GetReal(args, 1), amount = BuiltinArg_GetReal(args, 2);
    Calls().push_back({"merge_color", {c1, c2, amount}});
    double out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const double a = static_cast<double>((static_cast<int64_t>(c1) >> shift) & 255);
      const double b = static_cast<double>((static_cast<int64_t>(c2) >> shift) & 255);
      out += static_cast<double>(static_cast<int64_t>(a + (b - a) * amount) << shift);
    }
    RValue_AssignReal(result, out);
  }
  static inline int32_t s_nextParticleType = 0;
  static void F_PartTypeCreate(RValue* result, CInstance*, CInstance*, int, RValue*) {
    Calls().push_back({"part_type_create", {static_cast<double>(s_nextParticleType)}});
    RValue_AssignReal(result, static_cast<double>(s_nextParticleType++));
  }
  template <const char* kName>
  static void F_Record(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
    std::vector<double> values;
    for (int i = 0; i < argc; ++i) values.push_back(RValue_ToReal(&args[i]));
    Calls().emplace_back(kName, values);
  }
  template <const char* kName>
  static void EnterSpy() {
    standins::Enter(kName, F_Record<kName>, -1, false);
  }
  static constexpr char kPartTypeSprite[] = "part_type_sprite";
  static constexpr char kPartTypeSize[] = "part_type_size";
  static constexpr char kPartTypeScale[] = "part_type_scale";
  static constexpr char kPartTypeAlpha2[] = "part_type_alpha2";
  static constexpr char kPartTypeAlpha3[] = "part_type_alpha3";
  static constexpr char kPartTypeLife[] = "part_type_life";
  static constexpr char kPartTypeBlend[] = "part_type_blend";
  static constexpr char kPartTypeSpeed[] = "part_type_speed";
  static constexpr char kPartTypeDirection[] = "part_type_direction";
};
