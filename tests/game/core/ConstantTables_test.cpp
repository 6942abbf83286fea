// The colour, direction and animation tables and the bomb tables that
// gamevar_define builds before and after the tile property maps.
#include <string>
#include <vector>

#include "tests/game/core/TablesFixture.h"

namespace {

constexpr int32_t kSprite = 1;

class ConstantTablesTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    Script("gamevar_define");
  }
};

TEST_F(ConstantTablesTest, NamedPlayerTeamAndFlashColours) {
  const std::pair<const char*, double> named[] = {
      {"color_black", 0x101028}, {"color_blue", 0xE6BA84},   {"color_red", 0x3259CD},
      {"color_green", 0x52C03E}, {"color_yellow", 0x28BCD7}, {"color_gray", 0x808080},
  };
  for (const auto& [name, value] : named) {
    EXPECT_EQ(Global(name).Kind(), static_cast<uint32_t>(VALUE_REAL)) << name;
    EXPECT_EQ(Global(name).Num(), value) << name;
  }
  EXPECT_EQ(ArrayOf(Global("port_color")),
            (std::vector<double>{0xF8F8F8, 0x444444, 0x070DD1, 0xE06800, 0x00A621, 0x03BAF0, 0xBE0BD2, 0xFEB13F,
                                 0x276FF7, 0xC03888, 0x314879, 0xB5A79F}));
  EXPECT_EQ(ArrayOf(Global("team_color")),
            (std::vector<double>{0x6A36E4, 0xF0622C, 0x26C8F8, 0x2CC850, 0xF49CF8, 0xEEF05A}));
  // The grey of element 3 is what merge_color gives at that moment.
  EXPECT_EQ(ArrayOf(Global("flash_color")), (std::vector<double>{0xFFFFFF, 0xFFFFFF, 0x404040, 0xA0A0A0, 0x00FFFF,
                                                                  0x0000FF, 0x40A0FF, 0xFFFF00, 0xFF0000}));
  EXPECT_EQ(CallsOf("merge_color"), (std::vector<std::vector<double>>{{0x808080, 0xC0C0C0, 0.5}}));
}

TEST_F(ConstantTablesTest, DirectionsPulseHopAndDangerFrames) {
  // 0 down, 1 right, 2 up, 3 left.
  EXPECT_EQ(ArrayOf(Global("dir_to_dx")), (std::vector<double>{0, 1, 0, -1}));
  EXPECT_EQ(ArrayOf(Global("dir_to_dy")), (std::vector<double>{1, 0, -1, 0}));

  const V pulse = Global("explosion_pulse");
  std::vector<double> expected = {
      1.375, 1.25, 1,     1.125, 1.375, 1.25,  1,     1.125, 1.25,  1.375, 1.25,  1.125, 1,     1.125,
      1.25,  1.375, 1.25, 1.125, 1,     1,     1.125, 1.25,  1.375, 1.375, 1.25,  1.125, 1,     1,
      1,     1.125, 1.25, 1.375, 1.375, 1.25,  1.125, 1,     1,     1,     1.125, 1.25,  1.375, 1.375,
      1.25,  1.125, 1,    1,     1,     1.125, 1.25,  1.25,  1.125, 1,     1,     1,     1.125, 1.25,
      1.25,  1.125, 1,    1,     1,     1.125, 1.125, 1,     1,     1,     1.125, 1.125};
  expected.resize(188, 1);
  EXPECT_EQ(ArrayOf(pulse), expected);
  for (int32_t i : {0, 67, 68, 187}) EXPECT_EQ(pulse[i].Kind(), static_cast<uint32_t>(VALUE_REAL)) << i;

  std::vector<double> hop;
  for (int repeat = 0; repeat < 6; ++repeat)
    for (double h : {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 1, 1}) hop.push_back(h);
  for (double h : {-1, -3, -5, -6, -7, -8, -8, -9, -9, -8, -8, -7, -6, -5, -3, 1, 3, 2, 3, 2, 3, 2}) hop.push_back(h);
  EXPECT_EQ(ArrayOf(Global("egg_hop")), hop);

  const V frames = Global("danger_bomb_explosion_base_frame");
  const std::vector<std::vector<double>> columns = {
      {56, 40, 40, 40, 52}, {28, 0, 0, 0, 36}, {28, 0, 0, 0, 36}, {28, 0, 0, 0, 36}, {44, 32, 32, 32, 48}};
  ASSERT_EQ(Length(frames), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ArrayOf(frames[i]), columns[static_cast<size_t>(i)]) << i;
}

// Each bomb sprite finds its burst, its explosion particles and its fuse
// sparks; the sprites of the classic look find none.
TEST_F(ConstantTablesTest, BombEffectsBySprite) {
  struct Row {
    int32_t bomb, burst, particle;  // -1: no entry
    std::vector<double> fuse;       // x, y, spark sprite, interval factor
  } const rows[] = {
      {2811, 1320, 2871, {6, 2, 1329, 1}},
      {1357, 1322, 2871, {6, 2, 1329, 1}},
      {2813, 1320, 2870, {}},
      {1358, 1322, 2870, {}},
      {2818, 1320, 2871, {6, 2, 1329, 1}},
      {1361, 1322, 2871, {6, 2, 1329, 1}},
      {2827, 1322, 2871, {}},
      {1371, 1316, 2871, {0, 0, 1329, 1}},
      {2795, 1317, 2873, {6, 2, 1329, 1}},
      {1325, 1317, 2873, {6, 2, 1329, 1}},
      {2825, 1322, 2871, {}},
      {1369, 1316, 2871, {}},
      {2824, 1322, 2871, {}},
      {1368, 1316, 2871, {}},
      {1346, 1318, 2871, {}},
      {2802, 1322, 2871, {}},
      {2794, 1318, 2871, {}},
      {1315, 1316, 2871, {}},
      {2816, 1316, 2871, {6, 2, 1330, 1}},
      {1360, 1316, 2871, {6, 2, 1330, 1}},
      {2799, 1317, 2870, {8, 0, 1329, 2}},
      {1328, 1322, 2870, {}},
      {2830, 1322, 2871, {}},
      {1376, 1322, 2871, {}},
      {2805, 1322, 2871, {}},
      {1354, 1322, 2871, {}},
      {2804, 1319, 2873, {}},
      {1353, 1319, 2873, {}},
      {2784, 1317, 2871, {6, 2, 1329, 1}},
      {1313, 1317, 2871, {6, 2, 1329, 1}},
      {2796, 1322, 2871, {6, 2, 1329, 1}},
      {1327, 1322, 2871, {6, 2, 1329, 1}},
      {2793, 1319, 2871, {}},
      {2785, 1319, 2871, {}},
      {2786, 1319, 2871, {}},
      {2787, 1319, 2871, {}},
      {2788, 1319, 2871, {}},
      {2789, 1319, 2871, {}},
      {2790, 1319, 2871, {}},
      {2791, 1319, 2871, {}},
      {2792, 1319, 2871, {}},
      {1314, 1319, 2871, {}},
      {2806, 1318, 2871, {}},
      {2808, 1318, 2871, {}},
      {2809, 1318, 2871, {}},
      {2807, 1318, 2871, {}},
      {2828, 1318, 2873, {6, 2, 1329, 1}},
      {1372, 1318, 2873, {6, 2, 1329, 1}},
      {2803, 1318, 2873, {}},
      {2826, 1321, 2871, {6, 2, 1329, 1}},
      {1370, 1321, 2871, {6, 2, 1329, 1}},
      {2815, -1, -1, {8, -4, 1330, 1}},
      {1359, -1, -1, {16, -7, 1330, 1}},
  };
  const V bursts = Global("bomb_burst_sprite_map"), particles = Global("bomb_explosion_particle_sprite_map"),
          fuses = Global("bomb_fuse_map");
  size_t burstCount = 0, particleCount = 0, fuseCount = 0;
  for (const Row& r : rows) {
    const V bomb = Ref(kSprite, r.bomb);
    EXPECT_EQ(Has(bursts, bomb), r.burst >= 0) << r.bomb;
    if (r.burst >= 0) {
      EXPECT_TRUE(IsRef(Find(bursts, bomb), kSprite, r.burst)) << r.bomb;
    }
    EXPECT_EQ(Has(particles, bomb), r.particle >= 0) << r.bomb;
    if (r.particle >= 0) {
      EXPECT_TRUE(IsRef(Find(particles, bomb), kSprite, r.particle)) << r.bomb;
    }
    EXPECT_EQ(Has(fuses, bomb), !r.fuse.empty()) << r.bomb;
    if (!r.fuse.empty()) {
      const V fuse = Find(fuses, bomb);
      EXPECT_EQ(ArrayOf(fuse), r.fuse) << r.bomb;
      EXPECT_TRUE(IsRef(fuse[2], kSprite, static_cast<int32_t>(r.fuse[2]))) << r.bomb;
    }
    burstCount += r.burst >= 0;
    particleCount += r.particle >= 0;
    fuseCount += !r.fuse.empty();
  }
  EXPECT_EQ(Keys(bursts).size(), burstCount);
  EXPECT_EQ(Keys(particles).size(), particleCount);
  EXPECT_EQ(Keys(fuses).size(), fuseCount);
  for (int32_t classic = 2332; classic <= 2364; ++classic)
    for (const V& map : {bursts, particles, fuses}) EXPECT_FALSE(Has(map, Ref(kSprite, classic))) << classic;
}

TEST_F(ConstantTablesTest, BigBombsFuseEffectsAndNonBlockingStates) {
  EXPECT_EQ(Keys(Global("bomb_big_sprite")), (std::vector<double>{1359, 2350, 2799, 2815}));
  EXPECT_FALSE(Has(Global("bomb_big_sprite"), Ref(kSprite, 1328)));  // the danger bomb of the other style

  const V effects = Global("bomb_fuse_effect");
  EXPECT_EQ(Keys(effects), (std::vector<double>{1365, 2355, 2799, 2815, 2820}));
  const struct {
    int32_t bomb;
    std::vector<double> value;
    std::vector<bool> sprite;
  } fuses[] = {
      {2799, {2797, 16, -1}, {true, false, false}},  {2815, {2814, 17, -4}, {true, false, false}},
      {2820, {-1, 1363, 1364}, {false, true, true}}, {1365, {-1, 1363, 1364}, {false, true, true}},
      {2355, {-1, 2354, 2354}, {false, true, true}},
  };
  for (const auto& f : fuses) {
    const V value = Find(effects, Ref(kSprite, f.bomb));
    EXPECT_EQ(ArrayOf(value), f.value) << f.bomb;
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(value[i].Kind() == VALUE_REF, f.sprite[static_cast<size_t>(i)]) << f.bomb << "[" << i << "]";
  }

  const V states = Global("bomb_nonblocking_state");
  EXPECT_EQ(Keys(states), (std::vector<double>{ScriptIndex("bomb_state_bottled"), ScriptIndex("bomb_state_kickstop")}));
  EXPECT_FALSE(Has(states, V(ScriptIndex("null_script"))));
}

// Animation numbers 1 to 67 are legal, as true; then the tile cache is
// defined, once and last but for the bomber end states, whose table holds
// its seven states.
TEST_F(ConstantTablesTest, LegalAnimationsThenTheCacheAndEndStates) {
  const V legal = Global("legal_bmspr");
  std::vector<double> keys;
  for (int n = 1; n <= 67; ++n) keys.push_back(n);
  EXPECT_EQ(Keys(legal), keys);
  EXPECT_EQ(Find(legal, V(67)).Kind(), static_cast<uint32_t>(VALUE_BOOL));
  EXPECT_TRUE(Find(legal, V(1.0)) == V(true));
  for (double n : {0.0, 68.0, 1.5}) EXPECT_FALSE(Has(legal, V(n))) << n;
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[1].first, "tile_cache_define");
  EXPECT_EQ(Keys(Global("bmbr_end_state_map")).size(), 7u);
}

}  // namespace
