// After every object moved (user event 6): timers and their flashing,
// pipes, carrying, diseases passing between bombers or announced online;
// and catching a disease.
#include <cmath>
#include <set>

#include "tests/game/bomber/BomberObjectFixture.h"

namespace {
using Calls_t = std::vector<std::vector<double>>;

void SetElement(const qtx::V& b, const char* name, int i, double value) {
  qtx::V a = GameFoldersTest::Field(b, name);
  RValue_AssignReal(RValue_ArrayElementForWrite(qtx::Raw(a), i), value);
  GameFoldersTest::SetField(b, name, a);
}
}  // namespace

TEST_F(BomberTest, InvulnerabilityBlinksFasterNearItsEndAndEntersTheTileWhenItRunsOut) {
  const V b = ReadyBomber(3, 3);
  std::string blink;
  SetField(b, "invincible", V(201.0));
  for (int i = 0; i < 8; ++i) {
    UserEvent(b, 4);
    UserEvent(b, 6);
    blink += Num(b, "flash") == 1 ? '#' : '.';
  }
  EXPECT_EQ(blink, "#....###");  // 200..193: on while invincible mod 8 < 4
  blink.clear();
  SetField(b, "invincible", V(101.0));
  for (int i = 0; i < 4; ++i) {
    UserEvent(b, 4);
    UserEvent(b, 6);
    blink += Num(b, "flash") == 1 ? '#' : '.';
  }
  EXPECT_EQ(blink, "#..#");  // 100..97: on while invincible mod 4 < 2
  SetField(b, "invincible", V(1.0));
  SetCell("tile_map_kind1", 3, 3, V(26.0));
  UserEvent(b, 6);
  EXPECT_EQ(Num(b, "state"), ScriptIndex("bmbr_state_ko"));  // the pit under it acts now
}

TEST_F(BomberTest, PipesShrinkTheBomberAndSetItsDepthOffset) {
  SetCell("tile_map_pipe", 4, 3, V(1.0));
  const V b = ReadyBomber(4, 3);
  UserEvent(b, 6);
  EXPECT_DOUBLE_EQ(Num(b, "pipe_scale"), 0.4);
  // Shrunk below 0.66: the zone's depth with offset -4.
  const double zone_depth = At(Global("zone_base_depth"), static_cast<int>(Cell("tile_map_zone", 4, 3)));
  EXPECT_EQ(InstanceOf(b)->depth, std::round(zone_depth - 4));
  // Half-way from a plain tile toward the pipe: sorted by its position.
  const V c = ReadyBomber(3, 3);
  InstanceOf(c)->SetPosition(52, 48);
  UserEvent(c, 6);
  EXPECT_NEAR(Num(c, "pipe_scale"), 0.7, 1e-9);  // ease_inout_sine(1, 0.4, 0.5)
  const double sorted = InstanceOf(c)->depth;
  EXPECT_EQ(sorted, RunOn(c, "get_dynamic_depth", {V(52.0), V(48.0)}).Num());
  EXPECT_NE(sorted, std::round(zone_depth - 4));
  // On the edge tile, left of a pipe: the tile off the grid is no pipe.
  SetCell("tile_map_pipe", 1, 0, V(1.0));
  const V edge = ReadyBomber(0, 0);
  UserEvent(edge, 6);
  EXPECT_DOUBLE_EQ(Num(edge, "pipe_scale"), 1);  // at the tile's centre: t = 0
}

TEST_F(BomberTest, ASkullPassesToTheFirstHealthyBomberTouchedAndLocksBoth) {
  const V sick = ReadyBomber(5, 5), first = ReadyBomber(5, 5), second = ReadyBomber(5, 5);
  SetField(sick, "disease_countdown", V(500.0));
  SetField(sick, "disease_hard_item", V(3.0));
  SetElement(sick, "disease", 4, 1);
  UserEvent(sick, 6);
  EXPECT_EQ(Num(sick, "disease_countdown"), 0);
  EXPECT_EQ(At(Field(sick, "disease"), 4), 0);
  EXPECT_EQ(Num(sick, "disease_lock"), 54);
  // One of the two got it with the remaining countdown; the other did not.
  const bool to_first = Num(first, "disease_countdown") > 0;
  const V got = to_first ? first : second, spared = to_first ? second : first;
  EXPECT_EQ(Num(got, "disease_countdown"), 499);
  EXPECT_EQ(Num(got, "disease_hard_item"), 3);
  EXPECT_EQ(Num(got, "disease_lock"), 54);
  EXPECT_EQ(At(Field(got, "disease"), 4), 1);
  EXPECT_EQ(Num(spared, "disease_countdown"), 0);
  EXPECT_EQ(CallsOf("sfx_play_ex").size(), 2u);  // one sound and one voice
  // Locked, the new carrier passes nothing on this step.
  UserEvent(got, 6);
  EXPECT_EQ(Num(spared, "disease_countdown"), 0);
}

TEST_F(BomberTest, InSpreadingModeEveryTouchedBomberCatchesItAndTheCarrierKeepsIt) {
  SetGlobal("skull_type", V(true));
  const V sick = ReadyBomber(5, 5), a = ReadyBomber(5, 5), b = ReadyBomber(5, 5);
  SetField(sick, "disease_countdown", V(100.0));
  SetElement(sick, "disease", 2, 1);
  UserEvent(sick, 6);
  EXPECT_EQ(Num(sick, "disease_countdown"), 99);
  for (const V& other : {a, b}) {
    EXPECT_EQ(Num(other, "disease_countdown"), 99);
    EXPECT_EQ(At(Field(other, "disease"), 2), 1);
    EXPECT_EQ(Num(other, "disease_lock"), 0);
  }
  // The swinging speed of disease 2.
  EXPECT_NEAR(Num(sick, "walk_speed"), 2.5 - 2 * std::sin(21.0 * 100 * M_PI / 180), 1e-4);
}

TEST_F(BomberTest, OnlineTheDiseaseIsAnnouncedEveryStepWithItsPackedCountdown) {
  SetGlobal("is_online_mode", V(true));
  const V b = ReadyBomber(5, 5), healthy = ReadyBomber(5, 5);
  SetField(b, "disease_countdown", V(1001.0));
  SetField(b, "disease_lock", V(-1.0));
  SetElement(b, "disease", 3, 1);
  SetElement(b, "disease", 9, 1);
  UserEvent(b, 6);
  // Kind 9 (the highest set), ceil(1000 / 4) = 250, the lock.
  EXPECT_EQ(CallsOf("netpro_add"), (Calls_t{{37, 9, 250, -1}}));
  EXPECT_EQ(Num(healthy, "disease_countdown"), 0);
  EXPECT_EQ(Num(b, "walk_speed"), 0.5);
  EXPECT_EQ(Num(b, "flash_light"), 0);  // 1001 mod 4 = 1: no blink this step
  // A disease from a hard item carries the 10000 mark over the same quarters.
  Calls().clear();
  SetField(b, "disease_hard_item", V(7.0));
  SetField(b, "disease_countdown", V(39006.0));
  UserEvent(b, 6);
  EXPECT_EQ(CallsOf("netpro_add"), (Calls_t{{37, 9, 10000 + 9751, -1}}));
}

TEST_F(BomberTest, ACuredBomberLosesEveryFlagAndItsLock) {
  const V b = ReadyBomber(5, 5);
  SetField(b, "disease_countdown", V(1.0));
  SetField(b, "disease_lock", V(20.0));
  SetElement(b, "disease", 7, 1);
  UserEvent(b, 6);
  EXPECT_EQ(Num(b, "disease_lock"), 0);
  EXPECT_EQ(At(Field(b, "disease"), 7), 0);
  EXPECT_EQ(CallsOf("sidepanel_refresh").size(), 2u);  // the creation and the cure
}

TEST_F(BomberTest, ACarrierKeepsItsLoadOnItAndTheHoldOffsetSetsTheLoadsDepth) {
  const V carrier = ReadyBomber(5, 5), held = ReadyBomber(2, 2);
  SetField(carrier, "state", V(static_cast<double>(ScriptIndex("bmbr_state_powerglove"))));
  SetField(carrier, "guy_carry", held);
  SetField(held, "glove_guy", carrier);
  UserEvent(carrier, 6);
  EXPECT_EQ(InstanceOf(held)->x, InstanceOf(carrier)->x);
  // No hold-offset entry: just behind the carrier's own depth of this step.
  const double behind = InstanceOf(carrier)->depth + 1;
  EXPECT_EQ(InstanceOf(held)->depth, behind);
  UserEvent(held, 6);
  EXPECT_EQ(InstanceOf(held)->depth, behind);
  // The carrier leaves the glove state: the carried bomber is free.
  SetField(carrier, "state", V(-1.0));
  UserEvent(held, 6);
  EXPECT_EQ(Num(held, "glove_guy"), -4);
}

// --- catching a disease ----------------------------------------------------------------

TEST_F(BomberTest, ANewDiseaseTakesItsLengthFromTheSkullTimeAndOneKindFromTheMatch) {
  const V b = ReadyBomber(5, 5);
  for (const auto& [skull_time, length] : {std::pair{0.0, 780.0}, {1.0, 1170.0}, {2.0, 39000.0}}) {
    SetGlobal("skull_time", V(skull_time));
    SetField(b, "disease_lock", V(9.0));
    SetField(b, "disease_hard_item", V(9.0));
    RunOn(b, "bmbr_disease_infect_self");
    EXPECT_EQ(Num(b, "disease_countdown"), length);
    EXPECT_EQ(Num(b, "disease_lock"), 0);
    EXPECT_EQ(Num(b, "disease_hard_item"), 0);
    int set = 0;
    for (int k = 0; k <= 10; ++k) set += At(Field(b, "disease"), k) == 1;
    EXPECT_EQ(set, 1);
  }
  // Without bombs only the walking and direction kinds; in a crowd of
  // soft blocks never the self-bombing kind.
  const auto kinds = [&] {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
      RunOn(b, "bmbr_disease_infect_self");
      for (int k = 0; k <= 10; ++k)
        if (At(Field(b, "disease"), k) == 1) seen.insert(k);
    }
    return seen;
  };
  SetGlobal("bombs_allowed", V(false));
  EXPECT_EQ(kinds(), (std::set<int>{1, 2, 3, 9, 10}));
  SetGlobal("bombs_allowed", V(true));
  EXPECT_EQ(kinds().count(8), 1u);
  // At the arena's edge a clamped column counts once per position: three
  // soft blocks in column 0 make 9.
  const V edge = ReadyBomber(0, 5);
  for (int gy = 4; gy <= 6; ++gy) SetCell("tile_map_kind1", 0, gy, V(2.0));
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    RunOn(edge, "bmbr_disease_infect_self");
    for (int k = 0; k <= 10; ++k)
      if (At(Field(edge, "disease"), k) == 1) seen.insert(k);
  }
  EXPECT_EQ(seen.count(8), 0u);
  EXPECT_EQ(seen.size(), 9u);
}

TEST_F(BomberTest, AnInvisibleBomberFadesToHalfAndBackOverItsLastThirtySteps) {
  const V b = ReadyBomber(3, 3);
  SetField(b, "invisible", V(40.0));
  for (int i = 0; i < 9; ++i) UserEvent(b, 6);
  EXPECT_DOUBLE_EQ(Num(b, "invisible_alpha"), 0.5);
  EXPECT_EQ(Num(b, "invisible"), 31);
  UserEvent(b, 6);  // 30 left: fading back
  EXPECT_NEAR(Num(b, "invisible_alpha"), 0.5 + 1.0 / 24, 1e-12);
  SetField(b, "invisible", V(0.0));
  UserEvent(b, 6);
  EXPECT_EQ(Num(b, "invisible_alpha"), 1);
}

TEST_F(BomberTest, AMergedBomberGrowsWithAnElasticEaseAndRestartsWhenTheMergerChanges) {
  const V b = ReadyBomber(3, 3);
  const V merged = Field(b, "merger_bomber");
  for (int i = 0; i < 3; ++i) Builtin("ds_list_add", {merged, V(static_cast<double>(i))});
  UserEvent(b, 6);
  EXPECT_DOUBLE_EQ(Num(b, "merger_scale_timer"), 0.01);
  EXPECT_GT(Num(b, "merger_scale"), 1.0);
  for (int i = 0; i < 105; ++i) UserEvent(b, 6);
  EXPECT_DOUBLE_EQ(Num(b, "merger_scale"), 1.375);
  // The merger ends: the animation restarts from 1.375 toward 1.
  double peak = 0;
  Builtin("ds_list_clear", {merged});
  UserEvent(b, 6);
  EXPECT_EQ(Num(b, "merger_scale_timer"), 0);
  EXPECT_EQ(Num(b, "merger_scale_cling"), 1.375);
  for (int i = 0; i < 105; ++i) {
    UserEvent(b, 6);
    peak = std::min(peak == 0 ? 9.0 : peak, Num(b, "merger_scale"));
  }
  EXPECT_LT(peak, 1.0);  // overshoots below its target on the way back
  EXPECT_DOUBLE_EQ(Num(b, "merger_scale"), 1.0);
}
