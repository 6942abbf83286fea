// The bomber predicates: the three layers through the player maps and the
// pass powers, online reservations, pushes onto knock-out tiles, bombs
// left by their cover-up bombs, the CPU player's forms and its remembered
// answers.
#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class BomberPassabilityTest : public PassabilityTest {
 protected:
  void MarkKinds() override {
    // Hard block 1 and floor 300 stop everyone; soft block 2 not a wall
    // passer; the bomb mark 512 not a bomb passer; 45 is a knock-out tile.
    for (double k : {1.0, 2.0, 45.0, 300.0, 512.0}) Mark("tprop_solid2player", k);
    Mark("tprop_solid2player_wall", 2);
    Mark("tprop_solid2player_bomb", 512);
    for (double k : {1.0, 512.0}) Mark("tprop_solid2bomb", k);
  }
};

TEST_F(BomberPassabilityTest, LayersPowersAndCallersDecideTheFullTest) {
  struct Case {
    const char* what;
    int32_t object;
    bool wall, bomb;
    double k0, k1, k2;
    int expected;
  } cases[] = {
      {"empty tile", obj_bomber, false, false, 0, 0, 0, 1},
      {"kinds no map lists", obj_item, false, false, 7, 8, 514, 1},
      {"soft block", obj_bomber, false, false, 0, 2, 0, 0},
      {"soft block, wall pass", obj_bomber, true, false, 0, 2, 0, 1},
      {"soft block, bomb pass only", obj_bomber, false, true, 0, 2, 0, 0},
      {"hard block, both powers", obj_bomber, true, true, 0, 1, 0, 0},
      {"bomb mark", obj_bomber, false, false, 0, 0, 512, 0},
      {"bomb mark, bomb pass", obj_bomber, false, true, 0, 0, 512, 1},
      {"bomb mark, wall pass only", obj_bomber, true, false, 0, 0, 512, 0},
      {"solid floor, both powers", obj_bomber, true, true, 300, 0, 0, 0},
      {"remote bomber keeps its powers", obj_remote_bomber, true, true, 0, 2, 512, 1},
      {"navy illusion keeps its powers", obj_zizir_navy_illusion, true, false, 0, 2, 0, 1},
      {"other callers lose their powers", obj_item, true, true, 0, 2, 0, 0},
      {"a cover-up bomb is no bomber", obj_coverup_bomb, false, true, 0, 0, 512, 0},
  };
  for (const Case& c : cases) {
    SetTile("tile_map_kind0", 4, 4, V(c.k0));
    SetTile("tile_map_kind1", 4, 4, V(c.k1));
    SetTile("tile_map_kind2", 4, 4, V(c.k2));
    V caller = PutBomber(c.object, 1, 1);
    SetField(caller, "can_wall_pass", V(c.wall));
    SetField(caller, "can_bomb_pass", V(c.bomb));
    const V r = Run("accessible_bomber", {V(4.0), V(4.0)}, caller);
    EXPECT_EQ(r.Kind(), VALUE_INT32) << c.what;
    EXPECT_EQ(r.Num(), c.expected) << c.what;
    // The unsafe form gives the same on whole tiles, without touching powers.
    if (c.object == obj_bomber)
      EXPECT_EQ(Run("accessible_bomber_unsafe", {V(4), V(4)}, caller).Num(), c.expected) << c.what;
    Builtin("instance_destroy", {caller});
  }
}

TEST_F(BomberPassabilityTest, CallersThatAreNotBombersKeepTheirPowersCleared) {
  V cart = Put(obj_item, 2, 2);
  SetField(cart, "can_wall_pass", V(1.0));
  SetField(cart, "can_bomb_pass", V(true));
  EXPECT_EQ(Run("accessible_bomber", {V(5), V(5)}, cart).Num(), 1);
  EXPECT_EQ(Field(cart, "can_wall_pass").Kind(), VALUE_INT32);
  EXPECT_EQ(Field(cart, "can_wall_pass").Num(), 0);
  EXPECT_EQ(Field(cart, "can_bomb_pass").Num(), 0);
  // A bomber's powers are its own.
  V bomber = PutBomber(obj_bomber, 1, 1);
  SetField(bomber, "can_wall_pass", V(true));
  Run("accessible_bomber", {V(5), V(5)}, bomber);
  EXPECT_TRUE(static_cast<bool>(Field(bomber, "can_wall_pass")));
}

TEST_F(BomberPassabilityTest, AReservationOfALiveHolderDecidesForThisMachinesBomberOnly) {
  V bomber = PutBomber(obj_bomber, 1, 1);
  V remote = PutBomber(obj_remote_bomber, 1, 2);
  V holder = Put(obj_item, 8, 7);
  SetTile("tile_map_kind1", 4, 4, V(1.0));  // hard block under the reservation
  SetTile("tile_online_block", 4, 4, V(0.0));
  SetTile("tile_online_block_object", 4, 4, V(Id(holder)));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, remote).Num(), 0);
  // A reserved kind that blocks.
  SetTile("tile_online_block", 4, 4, V(512.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
  SetField(bomber, "can_bomb_pass", V(1.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
  // A solid floor comes first.
  SetTile("tile_online_block", 4, 4, V(0.0));
  SetTile("tile_map_kind0", 4, 4, V(300.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
  // Without its holder the reservation is nothing.
  SetTile("tile_map_kind0", 4, 4, V(0.0));
  Builtin("instance_destroy", {holder});
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
}

TEST_F(BomberPassabilityTest, APushedBomberMayBePushedOntoAKnockOutTile) {
  V bomber = PutBomber(obj_bomber, 1, 1);
  SetTile("tile_map_kind1", 4, 4, V(45.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
  SetField(bomber, "push_force_x", V(2.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
  SetField(bomber, "push_force_x", V(0.0));
  SetField(bomber, "push_force_y", V(-1.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
  // Only onto knock-out tiles, and only a bomber of this machine.
  SetTile("tile_map_kind1", 4, 4, V(1.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);
  SetTile("tile_map_kind1", 4, 4, V(45.0));
  V remote = PutBomber(obj_remote_bomber, 2, 2);
  SetField(remote, "push_force_x", V(2.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, remote).Num(), 0);
}

TEST_F(BomberPassabilityTest, ABombWhoseCoverUpHasMovedOnNoLongerBlocksThisMachinesBomber) {
  V bomber = PutBomber(obj_bomber, 1, 1);
  V remote = PutBomber(obj_remote_bomber, 1, 2);
  V bomb = PutBomb(obj_bomb, 4, 4);
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);  // no cover-up bomb
  V cover = Put(obj_coverup_bomb, 4, 4);
  SetField(bomb, "coverup_bomb", V(Id(cover)));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 0);  // on the bomb's tile
  SetField(cover, "gx", V(5.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, remote).Num(), 0);
  SetField(cover, "gx", V(4.0));
  SetField(cover, "gy", V(3.0));
  EXPECT_EQ(Run("accessible_bomber", {V(4), V(4)}, bomber).Num(), 1);
}

TEST_F(BomberPassabilityTest, SafeFormsClampAndUnsafeFormsRaiseTheIndexError) {
  V bomber = PutBomber(obj_bomber, 1, 1);
  SetTile("tile_map_kind1", 0, 2, V(1.0));
  SetTile("tile_map_kind1", kW - 1, 2, V(1.0));
  EXPECT_EQ(Run("accessible_bomber", {V(-3), V(2.4)}, bomber).Num(), 0);
  EXPECT_EQ(Run("accessible_bomber", {V(-3), V(2.6)}, bomber).Num(), 1);
  EXPECT_EQ(Run("accessible_bomber", {V(kW + 5), V(2)}, bomber).Num(), 0);
  for (const char* form : {"accessible_bomber_unsafe", "accessible_bomber_no_bad_item"}) {
    EXPECT_EQ(ErrorOf([&] { Run(form, {V(kW), V(2)}, bomber); }),
              "index out of bounds request 10 maximum size is 10")
        << form;
    EXPECT_NE(ErrorOf([&] { Run(form, {V(-1), V(2)}, bomber); }), "") << form;
  }
}

TEST_F(BomberPassabilityTest, ThePathSearchFollowsMarkedTilesAndAvoidsBadItems) {
  V bomber = PutBomber(obj_bomber, 1, 1);
  SetTile("tile_map_kind1", 4, 4, V(1.0));
  SetTile("tile_map_open_follow", 4, 4, V(true));
  EXPECT_EQ(Run("accessible_bomber_no_bad_item", {V(4), V(4)}, bomber).Num(), 1);
  EXPECT_EQ(Run("accessible_bomber_unsafe", {V(4), V(4)}, bomber).Num(), 0);
  SetTile("tile_map_kind1", 4, 4, V(2.0));  // a soft block is not followed
  EXPECT_EQ(Run("accessible_bomber_no_bad_item", {V(4), V(4)}, bomber).Num(), 0);

  V skull = PutItem(5, 5, 13);
  EXPECT_EQ(Run("accessible_bomber_no_bad_item", {V(5), V(5)}, bomber).Num(), 1);
  Mark("db_item_bad_map", 13, V(0.0));  // a key counts whatever its value
  EXPECT_EQ(Run("accessible_bomber_no_bad_item", {V(5), V(5)}, bomber).Num(), 0);
  EXPECT_EQ(Run("accessible_bomber_unsafe", {V(5), V(5)}, bomber).Num(), 1);
  Builtin("instance_destroy", {skull});
  EXPECT_EQ(Run("accessible_bomber_no_bad_item", {V(5), V(5)}, bomber).Num(), 1);
}

TEST_F(BomberPassabilityTest, TheSafetyTestLetsTheCpuThroughWhatItCanPass) {
  Builtin("ds_map_set", {Global("soft_blocks"), V(2.0), V(1.0)});
  SetTile("tile_map_kind1", 4, 4, V(2.0));
  PutBomb(obj_bomb, 5, 5);
  V cpu = PutBomber(obj_bomber, 1, 1);
  auto safe = [&](int gx, int gy) { return Run("accessible_bomber_safe", {V(gx), V(gy)}, cpu); };
  EXPECT_EQ(safe(4, 4).Kind(), VALUE_BOOL);
  EXPECT_FALSE(Yes(safe(4, 4)));
  EXPECT_FALSE(Yes(safe(5, 5)));
  SetField(cpu, "pr_drill", V(true));
  EXPECT_TRUE(Yes(safe(4, 4)));
  EXPECT_TRUE(Yes(safe(5, 5)));
  SetField(cpu, "pr_drill", V(false));
  SetField(cpu, "steed", V(1.0));  // the blue mount
  EXPECT_TRUE(Yes(safe(5, 5)));
  SetField(cpu, "steed", V(2.0));
  SetField(cpu, "pr_bomb_punch", V(true));
  EXPECT_TRUE(Yes(safe(5, 5)));
  // A solid floor stops even a drill.
  SetField(cpu, "pr_drill", V(true));
  SetTile("tile_map_kind0", 4, 4, V(300.0));
  EXPECT_FALSE(Yes(safe(4, 4)));
}

TEST_F(BomberPassabilityTest, AKickableBombCountsAsOpenAlongAnUnthreatenedSlide) {
  V cpu = PutBomber(obj_bomber, 4, 6);
  PutBomb(obj_bomb, 4, 5);
  SetTile("tile_map_kind1", 4, 2, V(1.0));  // the slide ends below this block
  auto kick = [&](const V& dir) { return Yes(Run("accessible_bomber_kick", {V(4), V(5), dir}, cpu)); };
  EXPECT_FALSE(kick(V(2)));  // no kick power: the bomb mark decides
  SetField(cpu, "pr_bomb_kick", V(true));
  EXPECT_TRUE(kick(V(2)));
  // A threat on a tile the look reaches.
  SetTile("tile_map_danger", 4, 3, V(69.0));
  EXPECT_FALSE(kick(V(2)));
  // The tile where the look stops is not looked at.
  SetTile("tile_map_danger", 4, 3, V(100.0));
  SetTile("tile_map_danger", 4, 2, V(0.0));
  EXPECT_TRUE(kick(V(2)));
  // No slide at all: the bomb mark decides.
  SetTile("tile_map_kind1", 4, 4, V(1.0));
  EXPECT_FALSE(kick(V(2)));
  // A direction that is none gives the bomb's own tile, which holds the bomb.
  EXPECT_FALSE(kick(V()));
}

TEST_F(BomberPassabilityTest, AKickLooksAtMostSevenTilesAlongTheSlide) {
  V cpu = PutBomber(obj_bomber, 0, 3);
  SetField(cpu, "pr_bomb_kick", V(true));
  PutBomb(obj_bomb, 1, 3);
  // Tiles 2 to 8 are looked at; the threat on tile 9 is past the seventh look.
  SetTile("tile_map_danger", 9, 3, V(0.0));
  EXPECT_TRUE(Yes(Run("accessible_bomber_kick", {V(1), V(3), V(1)}, cpu)));
  SetTile("tile_map_danger", 8, 3, V(0.0));
  EXPECT_FALSE(Yes(Run("accessible_bomber_kick", {V(1), V(3), V(1)}, cpu)));
}

TEST_F(BomberPassabilityTest, TheCpuRemembersAnswersForOneDecisionPass) {
  V cpu = PutBomber(obj_bomber, 1, 1);
  SetField(cpu, "nai_checked", Builtin("ds_grid_create", {V(kW), V(kH)}));
  SetField(cpu, "nai_grid_accessible", Builtin("ds_grid_create", {V(kW), V(kH)}));
  SetField(cpu, "ai_iteration", V(1.0));
  EXPECT_EQ(Run("ai_qaccessible", {V(3), V(3)}, cpu).Num(), 1);
  SetTile("tile_map_kind1", 3, 3, V(1.0));
  EXPECT_EQ(Run("ai_qaccessible", {V(3), V(3)}, cpu).Num(), 1);  // remembered
  SetField(cpu, "ai_iteration", V(2.0));
  EXPECT_EQ(Run("ai_qaccessible", {V(3), V(3)}, cpu).Num(), 0);
  // A row below the arena asks about its last row.
  SetTile("tile_map_kind1", 3, kH - 1, V(1.0));
  EXPECT_EQ(Run("ai_qaccessible", {V(3), V(kH + 4)}, cpu).Num(), 0);
  EXPECT_EQ(Builtin("ds_grid_get", {Field(cpu, "nai_checked"), V(3), V(kH - 1)}).Num(), 2);
}

}  // namespace
