// The item tables: for every item kind its place in the settings, its
// demonstration timeline, outline class, handicap group, rule bans, local
// and online stand-in and what the CPU player thinks of it.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/core/TablesFixture.h"

namespace {

class ItemsTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    Script("register_items");
  }
  static V Handicap(int32_t group) { return Global("db_item_handicap")[group]; }
};

struct ItemRow {
  int64_t kind;
  int32_t order;         // in db_item_setting; -1 none
  const char* timeline;  // the demonstration; null none
  double outline;        // -1 no entry
  int32_t group;         // handicap group; -1 none
  const char* banned;    // the rules (and full-power stages) that ban it
  double local, online;  // the kind that stands for it, -1 none
  const char* ai;        // bad, really good, singleton
};

const ItemRow kItems[] = {
      {1, 0, "tl_itemh_bomb_up", 0, -1, "dodge", 1, 1, ""},
      {2, 1, "tl_itemh_fire_up", 0, -1, "dodge", 2, 2, ""},
      {3, 2, "tl_itemh_speed_up", 0, -1, "", 3, 3, ""},
      {4, 6, "tl_itemh_tri_bomb_up", 0, -1, "dodge", 4, 4, ""},
      {5, 7, "tl_itemh_tri_fire_up", 0, -1, "dodge", 5, 5, ""},
      {6, 8, "tl_itemh_tri_speed_up", 0, -1, "", 6, 6, ""},
      {7, 3, "tl_itemh_bomb_down", 2, -1, "dodge", 7, 7, "bad"},
      {8, 4, "tl_itemh_fire_down", 2, -1, "dodge", 8, 8, "bad"},
      {9, 5, "tl_itemh_geta", 2, -1, "", 9, 9, "bad"},
      {10, 31, "tl_itemh_bomb_pass", 1, 5, "", 10, 10, ""},
      {11, 32, "tl_itemh_wall_pass", 1, 1, "dodge", 11, 11, ""},
      {12, 10, "tl_itemh_heart", 4, -1, "", 12, 12, ""},
      {13, 9, nullptr, 2, 1, "", 13, 13, "bad"},
      {15, 11, "tl_itemh_vest", 4, 1, "", 15, 15, ""},
      {16, 34, "tl_itemh_remocon", 3, 2, "dodge", 16, 16, ""},
      {17, 35, "tl_itemh_penetration_bomb", 3, 2, "dodge", 17, 17, ""},
      {18, 37, "tl_itemh_rubber_bomb", 3, 2, "dodge", 18, 18, ""},
      {19, 36, "tl_itemh_power_bomb", 3, 2, "dodge", 19, 19, ""},
      {20, 38, "tl_itemh_mine_bomb", 3, 2, "dodge", 20, 20, ""},
      {21, 40, "tl_itemh_tracing_bomb", 3, 2, "dodge", 21, 21, ""},
      {22, 39, "tl_itemh_dangerous_bomb", 3, 2, "dodge", 22, 22, ""},
      {23, 41, "tl_itemh_cherry_bomb", 3, 2, "dodge", 23, 23, ""},
      {24, 43, "tl_itemh_bubble_bomb", 3, 2, "dodge", 24, 24, ""},
      {25, 42, "tl_itemh_pile_bomb", 3, 2, "dodge", 25, 25, ""},
      {26, 44, "tl_itemh_heavy_bomb", 3, 2, "dodge", 26, 26, ""},
      {27, 45, "tl_itemh_magnet_bomb", 3, 2, "dodge", 27, 27, ""},
      {28, 46, "tl_itemh_lighting_bomb", 3, 2, "dodge", 28, 28, ""},
      {29, 49, "tl_itemh_blow_bomb", 3, 2, "dodge", 29, 29, ""},
      {30, 48, "tl_itemh_rc_bomb", 3, 2, "dodge", 30, 27, ""},
      {31, 50, "tl_itemh_crumble_bomb", 3, 2, "dodge", 31, 31, ""},
      {32, 52, "tl_itemh_bowling_bomb", 3, 2, "dodge", 32, 32, ""},
      {33, 51, "tl_itemh_missile_bomb", 3, 2, "dodge", 33, 33, ""},
      {34, -1, nullptr, 3, -1, "", 34, 34, ""},
      {35, 47, "tl_itemh_light_bomb", 3, 2, "dodge", 35, 35, ""},
      {36, 53, "tl_itemh_salt_bomb", 3, 2, "dodge", 36, 36, "bad"},
      {37, -1, nullptr, 3, -1, "", 37, 37, ""},
      {38, -1, nullptr, 3, -1, "", 38, 38, ""},
      {39, 54, "tl_itemh_star_bomb", 3, 2, "dodge", 39, 39, ""},
      {40, 55, "tl_itemh_vacuum_bomb", 3, 2, "dodge", 40, 40, ""},
      {41, 56, "tl_itemh_propel_bomb", 3, 2, "dodge", 41, 41, ""},
      {64, 12, "tl_itemh_bomb_kick", 1, 5, "", 64, 64, "really good"},
      {65, 13, "tl_itemh_line_bomb", 1, 3, "dodge", 65, 65, ""},
      {66, 16, "tl_itemh_bomb_punch", 1, 1, "", 66, 66, "really good"},
      {67, 14, "tl_itemh_power_glove", 1, 3, "", 67, 67, "really good"},
      {68, 15, "tl_itemh_super_power_glove", 1, 3, "", 68, 68, "really good"},
      {69, 18, "tl_itemh_marble_bomb", 1, 1, "dodge", 69, 69, "really good"},
      {70, 17, "tl_itemh_push", 1, 1, "", 70, 70, ""},
      {71, 19, "tl_itemh_juggle_glove", 1, 3, "", 71, 71, ""},
      {72, 20, "tl_itemh_detonator", 1, 0, "", 72, 66, ""},
      {73, 21, "tl_itemh_drill", 1, 1, "", 73, 73, ""},
      {95, 29, "tl_itemh_squirtgun", 1, 4, "", 95, 95, "really good"},
      {96, 22, "tl_itemh_shield", 1, 4, "", 96, 96, "really good"},
      {97, 23, "tl_itemh_rocket", 1, 4, "", 97, 97, ""},
      {98, 24, "tl_itemh_bomb_change", 1, 4, "", 98, 98, ""},
      {99, 25, "tl_itemh_ruse", -1, 4, "", 99, 99, ""},
      {100, 33, "tl_itemh_full_fire", 0, 1, "dodge", 100, 100, ""},
      {103, 59, "tl_itemh_cosplay", 4, 1, "full-power stages", 103, -1, ""},
      {104, 60, "tl_itemh_merger", 4, 1, "hyper, king, full-power stages", 104, -1, ""},
      {113, -1, nullptr, -1, -1, "", 113, 113, "really good"},
      {114, -1, nullptr, 1, -1, "", 114, 114, ""},
      {116, 57, "tl_itemh_repel", 4, 1, "", 116, 116, ""},
      {117, 26, "tl_itemh_dash", 1, 4, "", 117, 117, "really good"},
      {118, 58, "tl_itemh_invisibility", 4, 0, "", -1, 118, ""},
      {119, 27, "tl_itemh_whip", 1, 4, "", 119, 119, "really good"},
      {120, 28, "tl_itemh_gun", 1, 4, "", 120, 120, ""},
      {121, 30, "tl_itemh_bomb_conjure", 1, 4, "dodge", 121, 121, ""},
      {122, 61, "tl_itemh_view_fire_range", 4, 1, "dodge", -1, 122, "really good"},
      {123, -1, nullptr, 4, 0, "", 123, 123, ""},
      {124, -1, nullptr, 4, -1, "", 124, 124, "really good, singleton"},
      {126, -1, nullptr, 4, -1, "", 126, 126, "really good"},
};

TEST_F(ItemsTest, EveryItemKindHasItsRow) {
  const std::vector<double> settings = ListOf(Global("db_item_setting"));
  const V help = Global("db_item_help"), outlines = Global("db_item_tsa_outline");
  const std::pair<const char*, const char*> bans[] = {
      {"db_item_ban_rules_survival", "survival"}, {"db_item_ban_rules_paint", "paint"},
      {"db_item_ban_rules_dodge", "dodge"},       {"db_item_ban_rules_hyper", "hyper"},
      {"db_item_ban_rules_king", "king"},         {"db_item_ban_rules_royale", "royale"},
      {"db_item_ban_full_power", "full-power"},
  };
  for (const ItemRow& r : kItems) {
    const V kind(r.kind);
    const std::string row = "kind " + std::to_string(r.kind);
    const auto at = std::find(settings.begin(), settings.end(), static_cast<double>(r.kind));
    EXPECT_EQ(at == settings.end() ? -1 : at - settings.begin(), r.order) << row;
    EXPECT_EQ(Has(help, kind), r.timeline != nullptr) << row;
    if (r.timeline) {
      const V timeline = Find(help, kind);
      EXPECT_EQ(timeline.Kind(), static_cast<uint32_t>(VALUE_REF)) << row;
      EXPECT_EQ(Text(Builtin("timeline_get_name", {timeline})), r.timeline) << row;
    }
    EXPECT_EQ(Has(outlines, kind), r.outline >= 0) << row;
    if (r.outline >= 0) {
      EXPECT_TRUE(Find(outlines, kind) == V(r.outline)) << row;
    }
    for (int32_t g = 0; g < 6; ++g) {
      const std::vector<double> list = ListOf(Handicap(g));
      EXPECT_EQ(std::count(list.begin(), list.end(), static_cast<double>(r.kind)), g == r.group ? 1 : 0) << row;
    }
    for (const auto& [map, rule] : bans)
      EXPECT_EQ(Has(Global(map), kind), std::string(r.banned).find(rule) != std::string::npos) << row << " " << map;
    EXPECT_EQ(Find(Global("db_item_local_map"), kind).Num(), r.local) << row;
    EXPECT_EQ(Find(Global("db_item_online_map"), kind).Num(), r.online) << row;
    const std::string ai = r.ai;
    EXPECT_EQ(Has(Global("db_item_bad_map"), kind), ai.find("bad") != std::string::npos) << row;
    EXPECT_EQ(Has(Global("db_item_really_good_map"), kind), ai.find("really good") != std::string::npos) << row;
    EXPECT_EQ(Has(Global("db_item_singleton"), kind), ai.find("singleton") != std::string::npos) << row;
  }
}

TEST_F(ItemsTest, ListsAndSetsHoldExactlyTheirItems) {
  EXPECT_EQ(ListOf(Global("db_item_setting")).size(), 62u);
  EXPECT_EQ(Keys(Global("db_item_help")).size(), 61u);
  EXPECT_EQ(Keys(Global("db_item_tsa_outline")).size(), 68u);
  const std::vector<std::vector<double>> groups = {
      {72, 118, 123},
      {66, 70, 69, 73, 11, 100, 116, 103, 104, 122, 13, 15},
      {16, 17, 19, 18, 20, 22, 21, 23, 25, 24, 26, 27, 28, 35, 30, 29, 31, 33, 32, 36, 39, 40, 41},
      {65, 67, 68, 71},
      {96, 97, 98, 99, 117, 119, 120, 95, 121},
      {64, 10},
  };
  std::vector<double> combined;
  for (int32_t g = 0; g < 6; ++g) EXPECT_EQ(ListOf(Handicap(g)), groups[static_cast<size_t>(g)]) << g;
  for (int32_t g : {2, 3, 4, 5, 1, 0}) combined.insert(combined.end(), groups[g].begin(), groups[g].end());
  EXPECT_EQ(ListOf(Global("db_item_combined_handicap")), combined);
  EXPECT_EQ(Keys(Global("db_item_ban_rules_dodge")).size(), 35u);
  for (const char* empty : {"db_item_ban_rules_survival", "db_item_ban_rules_paint", "db_item_ban_rules_royale"})
    EXPECT_TRUE(Keys(Global(empty)).empty()) << empty;
  EXPECT_EQ(Keys(Global("db_item_bad_map")), (std::vector<double>{7, 8, 9, 13, 36}));
  EXPECT_EQ(Keys(Global("db_item_really_good_map")),
            (std::vector<double>{64, 66, 67, 68, 69, 95, 96, 113, 117, 119, 122, 124, 126}));
  // Sets hold the value 1 only.
  for (const char* set : {"db_item_ban_full_power", "db_item_ban_rules_dodge", "db_item_singleton", "db_item_bad_map"})
    for (double k : Keys(Global(set))) EXPECT_TRUE(Find(Global(set), V(k)) == V(1)) << set << " " << k;
}

// The ban map of the active rule is found with the rule script that
// game_rule holds.
TEST_F(ItemsTest, RuleScriptsFindTheirBanMaps) {
  const V rules = Global("db_rules_to_item_ban_map");
  const std::pair<const char*, const char*> entries[] = {
      {"rule_battle_survival", "db_item_ban_rules_survival"}, {"rule_battle_paint", "db_item_ban_rules_paint"},
      {"rule_battle_dodge", "db_item_ban_rules_dodge"},       {"rule_battle_hyper", "db_item_ban_rules_hyper"},
      {"rule_battle_king", "db_item_ban_rules_king"},         {"rule_battle_royale", "db_item_ban_rules_royale"},
  };
  EXPECT_EQ(Keys(rules).size(), 6u);
  for (const auto& [rule, map] : entries) EXPECT_EQ(Find(rules, V(ScriptIndex(rule))).Num(), Global(map).Num()) << rule;
}

// Every kind below 128 stands for itself unless a mode replaces it;
// nothing answers for 128 or more, whatever the key's number kind.
TEST_F(ItemsTest, LocalAndOnlineMapsCoverEveryKind) {
  for (const char* name : {"db_item_local_map", "db_item_online_map"}) {
    const V map = Global(name);
    std::vector<double> all;
    for (int i = 0; i < 128; ++i) all.push_back(i);
    EXPECT_EQ(Keys(map), all) << name;
    EXPECT_EQ(Find(map, V(50)).Kind(), static_cast<uint32_t>(VALUE_REAL)) << name;  // the loop's counter
    EXPECT_TRUE(Find(map, V(int64_t{128})).IsUndefined()) << name;
    EXPECT_TRUE(Find(map, V(128.0)).IsUndefined()) << name;
  }
  EXPECT_EQ(Find(Global("db_item_online_map"), V(30.0)).Num(), 27);
  EXPECT_EQ(Find(Global("db_item_online_map"), V(int64_t{72})).Num(), 66);
  EXPECT_EQ(Find(Global("db_item_local_map"), V(118)).Num(), -1);
}

}  // namespace
