// The mount tables, the empty tile registry and the particle types built
// at start.
#include <string>
#include <vector>

#include "tests/game/core/TablesFixture.h"

namespace {

constexpr int32_t kSprite = 1;

using RegistriesTest = TablesTest;

TEST_F(RegistriesTest, EveryMountHasItsSheetAndScripts) {
  Script("register_steeds");
  const struct {
    int mount;
    const char* step;
    const char* ko;
    int32_t sheet;
  } mounts[] = {
      {1, "steed_step_zizir_blue", "steed_ko_zizir", 2909},
      {2, "steed_step_zizir_pink", "steed_ko_zizir", 2921},
      {3, "steed_step_zizir_green", "steed_ko_zizir", 2914},
      {4, "steed_step_zizir_yellow", "steed_ko_zizir", 2927},
      {5, "steed_step_zizir_purple", "steed_ko_zizir", 2922},
      {6, "steed_step_zizir_red", "steed_ko_zizir", 2923},
      {7, "steed_step_zizir_orange", "steed_ko_zizir", 2920},
      {8, "steed_step_zizir_brown", "steed_ko_zizir", 2910},
      {9, "steed_step_zizir_robo", "steed_ko_zizir_robo", 2924},
      {10, "steed_step_zizir_robo_2", "steed_ko_zizir_robo_2", 2925},
      {11, "steed_step_zizir_evil", "steed_ko_zizir", 2913},
      {12, "steed_step_zizir_violet", "steed_ko_zizir", 2926},
      {13, "steed_step_zizir_olive", "steed_ko_zizir", 2919},
      {14, "steed_step_zizir_maroon", "steed_ko_zizir", 2917},
      {15, "steed_step_zizir_beige", "steed_ko_zizir", 2908},
      {16, "steed_step_zizir_navy", "steed_ko_zizir", 2918},
      {17, "steed_step_zizir_cocoa", "steed_ko_zizir", 2911},
      {18, "steed_step_zizir_digi", "steed_ko_zizir_digi", 2912},
  };
  const V steps = Global("steed_bomber_step_script"), kos = Global("steed_bomber_ko_script");
  const V toNumber = Global("db_steed_sheet_to_number"), toSheet = Global("db_number_to_steed_sheet");
  for (const auto& m : mounts) {
    EXPECT_EQ(Find(steps, V(m.mount)).Num(), ScriptIndex(m.step)) << m.mount;
    EXPECT_EQ(Find(kos, V(m.mount)).Num(), ScriptIndex(m.ko)) << m.mount;
    EXPECT_TRUE(IsRef(Find(toSheet, V(m.mount)), kSprite, m.sheet)) << m.mount;
    const V number = Find(toNumber, Ref(kSprite, m.sheet));
    EXPECT_EQ(number.Kind(), static_cast<uint32_t>(VALUE_REAL)) << m.mount;
    EXPECT_EQ(number.Num(), m.mount);
  }
  for (const V& map : {steps, kos, toNumber, toSheet}) EXPECT_EQ(Keys(map).size(), 18u);
  // No mount, no script; a sheet of no mount, no number.
  EXPECT_FALSE(Has(steps, V(0)));
  EXPECT_FALSE(Has(kos, V(0.0)));
  EXPECT_TRUE(Find(toNumber, Ref(kSprite, 2915)).IsUndefined());
  // The list on offer: every mount but 10, beige after orange, cocoa after
  // brown, digi after robo.
  EXPECT_EQ(ListOf(Global("db_zizir_list")),
            (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 15, 8, 17, 9, 18, 11, 12, 14, 16, 13}));
}

TEST_F(RegistriesTest, TheSheetLinkSetsBothWays) {
  Script("register_steeds");
  Method("register_steed_sheet_to_number_link", {Ref(kSprite, 2909), V(19.0)});
  EXPECT_EQ(Find(Global("db_steed_sheet_to_number"), Ref(kSprite, 2909)).Num(), 19);
  EXPECT_TRUE(IsRef(Find(Global("db_number_to_steed_sheet"), V(19)), kSprite, 2909));
  // A missing number is undefined, stored as such.
  Method("register_steed_sheet_to_number_link", {Ref(kSprite, 2908)});
  EXPECT_TRUE(Has(Global("db_steed_sheet_to_number"), Ref(kSprite, 2908)));
  EXPECT_TRUE(Find(Global("db_steed_sheet_to_number"), Ref(kSprite, 2908)).IsUndefined());
}

TEST_F(RegistriesTest, RegisterTilesDoesNothing) {
  EXPECT_TRUE(Method("register_tiles").IsUndefined());
  EXPECT_TRUE(Reports().empty());
}

// Three bomb trails that differ only in scale, then four magnet types,
// one per direction, each set up in the order of its calls.
TEST_F(RegistriesTest, BombTrailAndMagnetParticleTypes) {
  Script("register_particle_types");
  std::vector<std::pair<std::string, std::vector<double>>> expected;
  auto trail = [&](double type, std::vector<double> scale) {
    expected.push_back({"part_type_create", {type}});
    expected.push_back({"part_type_sprite", {type, 1378, 1, 1, 0}});
    if (!scale.empty()) expected.push_back({"part_type_scale", {type, scale[0], scale[1]}});
    expected.push_back({"part_type_size", {type, 1, 1, 0, 0}});
    expected.push_back({"part_type_alpha3", {type, 0.75, 0.5, 0.1}});
    expected.push_back({"part_type_life", {type, 16, 16}});
  };
  trail(0, {});
  trail(1, {1.25, 1});
  trail(2, {1, 1.25});
  for (double i = 0; i < 4; ++i) {
    const double type = 3 + i;
    expected.push_back({"part_type_create", {type}});
    expected.push_back({"part_type_blend", {type, 1}});
    expected.push_back({"part_type_sprite", {type, 1689, 0, 0, 1}});
    expected.push_back({"part_type_size", {type, 0.3, 0.6, 0, 0}});
    expected.push_back({"part_type_life", {type, 10, 30}});
    expected.push_back({"part_type_alpha2", {type, 1, 0}});
    expected.push_back({"part_type_speed", {type, 0.25, 1.5, 0, 0}});
    expected.push_back({"part_type_direction", {type, -90 + 90 * i, -90 + 90 * i, 0, 0}});
  }
  EXPECT_EQ(Calls(), expected);
  EXPECT_EQ(Global("pt_bomb_trail2").Num(), 0);
  EXPECT_EQ(Global("pt_bomb_trail3h").Num(), 1);
  EXPECT_EQ(Global("pt_bomb_trail3v").Num(), 2);
  EXPECT_EQ(ArrayOf(Global("pt_magnet")), (std::vector<double>{3, 4, 5, 6}));
}

}  // namespace
