// The battle rules' tests: the game started from its own data file, the
// scripts of other subsystems that the rules call answered by recorders
// (name and arguments as numbers, in call order), the drawing builtins
// spied, and a HUD set up the way its create event leaves it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "game/core/Objects.h"
#include "support/GameFolders.h"

namespace rulestest {

using Call = std::pair<std::string, std::vector<double>>;
inline std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}
template <const char* kName>
qtx::V Record() {
  std::vector<double> args;
  // Texts, undefined and other values that are no number (or asset
  // reference) count as -1.
  for (int i = 0; i < qtx::argument_count(); ++i) {
    const uint32_t k = qtx::arg(i).Kind();
    const bool number = k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL || k == VALUE_REF;
    args.push_back(number ? qtx::arg(i).Num() : -1.0);
  }
  Calls().emplace_back(kName, args);
  return qtx::V();
}
template <const char* kName>
void F_Record(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  std::vector<double> values;
  for (int i = 0; i < argc; ++i) values.push_back(RValue_ToReal(&args[i]));
  Calls().emplace_back(kName, values);
}

#define RULES_NAME(n) inline constexpr char k_##n[] = #n;
#define RULES_RECORDED(X)                                                                         \
  X(net_finish_match) X(net_announce_match_start) X(tilesy_absorb_objects) X(map_config)           \
  X(bmbr_handle_game_start) X(bgm_play_once) X(bgm_play_battle) X(sfx_play_ex) X(shader_set_palette) \
  X(rule_battle_paint_room_start) X(switch_internal_resolution)
RULES_RECORDED(RULES_NAME)
inline constexpr char k_draw_sprite[] = "draw_sprite";
inline constexpr char k_draw_sprite_part_ext[] = "draw_sprite_part_ext";
inline constexpr char k_shader_reset[] = "shader_reset";

inline void Install() {
  standins::Install();
  standins::Enter("draw_sprite", F_Record<k_draw_sprite>, 4, true);
  standins::Enter("draw_sprite_part_ext", F_Record<k_draw_sprite_part_ext>, 12, true);
  standins::Enter("shader_reset", F_Record<k_shader_reset>, 0, true);
}

}  // namespace rulestest

class RulesTest : public GameFoldersTest {
 protected:
  void BeforeStart() override { BeforeLinkUp() = rulestest::Install; }
  void SetUp() override {
    GameFoldersTest::SetUp();
    rulestest::Calls().clear();
#define RULES_STAND_IN(n) qtx::SetStubStandIn(#n, rulestest::Record<rulestest::k_##n>);
    RULES_RECORDED(RULES_STAND_IN)
#undef RULES_STAND_IN
  }
  void TearDown() override {
#define RULES_STAND_OUT(n) qtx::SetStubStandIn(#n, nullptr);
    RULES_RECORDED(RULES_STAND_OUT)
#undef RULES_STAND_OUT
    for (const char* n : {"input_player_usable", "number_to_stage_room", "stage_room_to_number"})
      qtx::SetStubStandIn(n, nullptr);
    GameFoldersTest::TearDown();
  }

 public:
  static std::vector<std::vector<double>> CallsOf(const std::string& name) {
    std::vector<std::vector<double>> out;
    for (const auto& [n, args] : rulestest::Calls())
      if (n == name) out.push_back(args);
    return out;
  }
  static std::vector<std::string> CallNames() {
    std::vector<std::string> out;
    for (const auto& c : rulestest::Calls()) out.push_back(c.first);
    return out;
  }
  // The fades to black under way: target room and length of each.
  static std::vector<std::vector<double>> Fades() {
    std::vector<std::vector<double>> out;
    for (int32_t i = 0; i < Instance_Number(obj_fade_out); ++i) {
      const V fade = Nth(obj_fade_out, i);
      out.push_back({Field(fade, "target_room").Num(), Field(fade, "time").Num()});
    }
    return out;
  }
  static double Index(const char* script) { return static_cast<double>(Script_FindByName(script)); }
  static V Ref(const char* script) { return V(Index(script)); }
  static void Perform(const V& instance, int32_t type, int32_t number) {
    PerformInstanceEvent(InstanceOf(instance), InstanceOf(instance), type, number);
  }
  // Created at its place: a Create event reads the position.
  static V NewAt(int32_t object, double x, double y) {
    CInstance* inst = Instance_CreateDepth(object, static_cast<float>(x), static_cast<float>(y), 0, nullptr, nullptr);
    V v;
    RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  // Instance n of an object, as a value.
  static V Nth(int32_t object, int32_t n) {
    V v;
    CInstance* inst = Instance_FindById(Builtin("instance_find", {V(object), V(n)}).Int());
    if (inst) RValue_InitObject(qtx::Raw(v), inst);
    return v;
  }
  // n array entries of one value.
  static V Filled(int32_t n, const V& value) {
    V a = Builtin("array_create", {V(n), value});
    return a;
  }
  static V Numbers(const std::vector<double>& items) {
    V a;
    for (size_t i = 0; i < items.size(); ++i)
      RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(a), static_cast<int32_t>(i)), items[i]);
    return a;
  }
  // Player slots: the active ones with their teams (none: no team battle)
  // and the CPU slots.
  static void Players(std::initializer_list<int> active, std::initializer_list<int> teams = {},
                      std::initializer_list<int> cpus = {}) {
    std::vector<double> act(32, 0.0), team(32, -1.0), cpu(32, 0.0);
    size_t k = 0;
    for (int p : active) {
      act[static_cast<size_t>(p)] = 1.0;
      if (k < teams.size()) team[static_cast<size_t>(p)] = *(teams.begin() + k);
      ++k;
    }
    for (int c : cpus) cpu[static_cast<size_t>(c)] = 1.0;
    SetGlobal("bomber_active", Numbers(act));
    SetGlobal("bomber_team", Numbers(team));
    SetGlobal("bomber_cpu", Numbers(cpu));
    SetGlobal("team_battle", V(teams.size() > 0));
  }
  // A HUD as its create event leaves it: 24 empty element slots and the
  // neutral heads of 32 slots; the team rows from the player slots.
  static V Hud() {
    V hud = NewInstance(obj_hud);
    SetField(hud, "hud_elem", Filled(24, V(0)));
    SetField(hud, "hud_x", Filled(24, V(0.0)));
    SetField(hud, "hud_w", Filled(24, V(0.0)));
    SetField(hud, "hud_param", Filled(24, V(0.0)));
    SetField(hud, "hud_max", V(0.0));
    SetField(hud, "shake_table", Array({0, 1, -1, 1, -1, 2, -2, 2, -2, 3, -3, 3, -3}));
    SetField(hud, "hud_player_mood", Filled(32, V(0.0)));
    SetField(hud, "hud_player_timer", Filled(32, V(-1.0)));
    SetField(hud, "hud_player_ko", Filled(32, V(false)));
    SetField(hud, "hud_player_won", Filled(32, V(false)));
    SetField(hud, "hud_player_shake", Filled(32, V(0.0)));
    SetField(hud, "hud_head_sprite", Filled(32, V(7.0)));
    SetField(hud, "hud_head_base", Filled(32, V(0.0)));
    SetField(hud, "hud_head_palette", Filled(32, V(0.0)));
    SetField(hud, "hud_head_palette_spr", Filled(32, V(0.0)));
    return hud;
  }
  // The layout markers of a room start (the stub tilesy_absorb_objects,
  // recorded): soft blocks on these tiles and one spawn marker per layout
  // slot at these tiles, used for two players.
  using Tiles = std::vector<std::pair<int, int>>;
  static std::pair<Tiles, Tiles>& LayoutTiles() {
    static std::pair<Tiles, Tiles> tiles;
    return tiles;
  }
  static void Layout(const Tiles& soft, const Tiles& spawns) {
    LayoutTiles() = {soft, spawns};
    qtx::SetStubStandIn("tilesy_absorb_objects", [] {
      rulestest::Calls().emplace_back("tilesy_absorb_objects", std::vector<double>{});
      const auto& [soft, spawns] = LayoutTiles();
      for (auto [gx, gy] : soft) Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(2), V(-1), V(-1), V(-4)});
      for (size_t slot = 0; slot < spawns.size(); ++slot) {
        const V m = NewAt(obj_bomber_spawn_type1, spawns[slot].first * 16.0, spawns[slot].second * 16.0);
        SetField(m, "player", V(static_cast<double>(slot)));
        SetField(m, "appearances", Array({2}));
        SetField(m, "desrow", Builtin("array_create", {V(3), Array({0, 0, 0})}));
      }
      return V();
    });
  }
  // How many of these tiles hold a soft block.
  static int SoftBlocksOn(const Tiles& tiles) {
    int n = 0;
    for (auto [gx, gy] : tiles) n += Global("tile_map_kind1")[gx][gy] == 2;
    return n;
  }
  // Writes entry i of an array field of an instance.
  static void SetAt(const V& target, const char* name, int32_t i, const V& value) {
    RValue* slot = qtx::Raw(target)->pObj->GetVariableForWrite(Variable_FindOrAdd(name));
    RValue_Assign(RValue_ArrayElementForWrite(slot, i), qtx::Raw(value));
  }
  static V FieldAt(const V& target, const char* name, int32_t i) { return Field(target, name)[i]; }
};
