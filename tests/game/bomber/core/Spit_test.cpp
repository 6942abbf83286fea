// Spitting and scattering items, and giving up the crown or the orbs on a
// survived hit.
#include "tests/game/bomber/BomberFixture.h"

namespace bomber_test {
namespace {

class SpitTest : public BomberTest {
 protected:
  void SetUp() override {
    BomberTest::SetUp();
    SetGlobal("smart_crown", V(false));
    SetGlobal("crown_scatter", V(0.0));
    SetGlobal("max_bombs", V(8.0));
    SetGlobal("max_fire_range", V(8.0));
    SetGlobal("max_speed", V(8.0));
    SetGlobal("speed_scaling", V(0.0));
    SetGlobal("time_flux", V(1.0));
  }

 public:
  // The directions of the spits: direction of each flying item from its
  // speeds.
  static std::vector<double> LaunchDirections() {
    std::vector<double> out;
    for (const auto& a : Flights()) {
      const double xs = a[1], ys = a[2];
      out.push_back(ys > 0 ? 0 : xs > 0 ? 1 : ys < 0 ? 2 : 3);
    }
    return out;
  }
  static std::vector<double> SpitDirections() {
    std::vector<double> out;
    for (const auto& a : ArgsOf("netpro_add"))
      if (a[0] == 51) out.push_back(a[2]);
    return out;
  }
};

TEST_F(SpitTest, ScattersFanOutByCount) {
  struct Row {
    double dir, count;
    std::vector<double> directions;
  };
  const Row rows[] = {
      {0, 4, {0, 1, 2, 3}}, {1, 2, {2, 0}}, {3, 5, {3, 0, 1, 2, 3}}, {2, 1, {2}}, {0, 0, {}},
  };
  for (const Row& r : rows) {
    Calls().clear();
    Builtin("instance_destroy", {V(obj_item)});
    V b = NewBomber();
    SetCount(b, 1, 5);
    SetCount(b, 2, 5);
    On(b, "bmbr_scatter_items", {V(r.dir), V(r.count)});
    EXPECT_EQ(LaunchDirections(), r.directions) << r.dir << " " << r.count;
  }
}

TEST_F(SpitTest, AScatterStopsWhenNothingIsLeftAndDrawsTheDirectionFirst) {
  V b = NewBomber();
  SetCount(b, 64, 1);
  Builtin("random_set_seed", {V(5.0)});
  const double first = Builtin("irandom_range", {V(0.0), V(3.0)}).Num();
  Builtin("random_set_seed", {V(5.0)});
  On(b, "bmbr_scatter_items", {V(-1.0), V(3.0)});
  EXPECT_EQ(LaunchDirections(), (std::vector<double>{first}));
  EXPECT_EQ(Count(b, 64), 0);
  EXPECT_EQ(Num(b, "pr_bomb_kick"), 0);
  // Nothing held: only the direction is drawn.
  On(b, "bmbr_scatter_items", {V(-1.0), V(3.0)});
  EXPECT_EQ(Flights().size(), 1u);
}

TEST_F(SpitTest, EveryHeldKindIsEquallyLikely) {
  V b = NewBomber();
  SetCount(b, 1, 5);
  SetCount(b, 64, 1);
  int kick = 0;
  for (int i = 0; i < 400; ++i) {
    const double k = On(b, "bmbr_randomize_our_item").Num();
    ASSERT_TRUE(k == 1 || k == 64);
    kick += k == 64;
  }
  EXPECT_GT(kick, 140);
  EXPECT_LT(kick, 260);
  EXPECT_EQ(Builtin("ds_list_size", {Global("col_list")}).Num(), 0);
  V empty = NewBomber(1);
  EXPECT_EQ(On(empty, "bmbr_randomize_our_item").Kind(), static_cast<uint32_t>(VALUE_INT32));
}

TEST_F(SpitTest, CrownAndOrbsHopLightlyUnlessSpread) {
  V b = NewBomber();
  SetCount(b, 126, 3);
  SetCount(b, 124, 1);
  SetCount(b, 1, 2);
  On(b, "bmbr_spit_item", {V(126.0), V(6.0)});  // spread: like an ordinary item
  On(b, "bmbr_spit_item", {V(126.0), V(2.0)});
  On(b, "bmbr_spit_item", {V(124.0), V(1.0)});
  SetGlobal("crown_scatter", V(1.0));
  SetCount(b, 124, 1);
  On(b, "bmbr_spit_item", {V(124.0), V(1.0)});
  On(b, "bmbr_spit_item", {V(0.6), V(3.0)});  // kind 1
  // Each flight at 2 high with the speeds of its kind: an ordinary hop
  // (3.2 across, 3 up), a light hop (a third across, 0.33 and 5 up) or,
  // for a far-scattered crown, 3.2 and 1.
  const std::vector<std::vector<double>> expected = {
      {2, 0, -3.2, 3},
      {2, 0, -0.33, 5},
      {2, 0.33, 0, 5},
      {2, 1, 0, 5},
      {2, -3.2, 0, 3},
  };
  const auto launches = Flights();
  ASSERT_EQ(launches.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t j = 0; j < 4; ++j) EXPECT_NEAR(launches[i][j], expected[i][j], 1e-9) << i << " " << j;
  EXPECT_EQ(Count(b, 1), 1);
  EXPECT_EQ(Count(b, 126), 1);
}

TEST_F(SpitTest, ASmartCrownTurnsAwayFromBlockedDirections) {
  SetGlobal("smart_crown", V(true));
  // Directions 0 and 1 blocked from tile (3, 3): hard blocks on every tile
  // below or right.
  auto harden = [](bool all) {
    for (int gx = 0; gx < 16; ++gx)
      for (int gy = 0; gy < 16; ++gy)
        if (all || gx > 3 || gy > 3) SetCell("tile_map_kind1", gx, gy, 1);
  };
  harden(false);
  V b = NewBomber();
  SetCount(b, 124, 1);
  On(b, "bmbr_spit_item", {V(124.0), V(0.0)});
  EXPECT_EQ(LaunchDirections(), (std::vector<double>{2}));
  harden(true);
  SetCount(b, 124, 1);
  On(b, "bmbr_spit_item", {V(124.0), V(0.0)});
  EXPECT_EQ(LaunchDirections().back(), 0);
}

TEST_F(SpitTest, OnlineSpitsGoThroughTheProcedureAndAMirrorsSpitEmptiesTheOwnBomber) {
  Online(true);
  V b = NewBomber(3);
  SetCount(b, 1, 1);
  On(b, "bmbr_spit_item_online_proof", {V(1.0), V(2.0)});
  EXPECT_EQ(ArgsOf("netpro_add"), (std::vector<std::vector<double>>{{51, 1, 2, 0}}));
  EXPECT_EQ(Count(b, 1), 1);
  V mirror = NewBomber(3, 4, 4, obj_remote_bomber);
  SetCount(mirror, 1, 1);
  On(mirror, "bmbr_spit_item", {V(1.0), V(2.0)});
  EXPECT_EQ(Count(b, 1), 0);
  EXPECT_EQ(Count(mirror, 1), 0);
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 1);
  // A kind not held spits nothing, mirror step included.
  On(mirror, "bmbr_spit_item", {V(300.0), V(2.0)});
  EXPECT_EQ(Builtin("instance_number", {V(obj_item)}).Num(), 1);
}

// --- losing the hyper or king role ---------------------------------------------------

TEST_F(SpitTest, ASurvivedHitGivesUpTheCrownOrUpToMaxOrbs) {
  struct Row {
    double crown, orbs, dir, max;
    bool result;
    double crown_after, orbs_after;
    std::vector<double> launches;
  };
  const Row rows[] = {
      {1, 3, 1, 4, true, 0, 3, {1}},
      {0, 6, 0, 4, true, 0, 2, {0, 0, 0, 0}},
      {0, 2, 0, 4, true, 0, 0, {0, 0}},
      {0, 2, 0, 0, false, 0, 2, {}},
      {0, 1, -1, 4, true, 0, 0, {3}},  // the bomber's own direction
  };
  for (const Row& r : rows) {
    Calls().clear();
    Builtin("instance_destroy", {V(obj_item)});
    V b = NewBomber();
    SetField(b, "dir", V(3.0));
    SetCount(b, 124, r.crown);
    SetCount(b, 126, r.orbs);
    EXPECT_EQ(static_cast<bool>(On(b, "bmbr_lose_hyper_king", {V(r.dir), V(r.max)})), r.result);
    EXPECT_EQ(Count(b, 124), r.crown_after);
    EXPECT_EQ(Count(b, 126), r.orbs_after);
    EXPECT_EQ(LaunchDirections(), r.launches);
  }
  V mirror = NewBomber(1, 3, 3, obj_remote_bomber);
  SetCount(mirror, 124, 1);
  EXPECT_FALSE(static_cast<bool>(On(mirror, "bmbr_lose_hyper_king", {V(0.0), V(4.0)})));
  EXPECT_EQ(Count(mirror, 124), 1);
}

}  // namespace
}  // namespace bomber_test
