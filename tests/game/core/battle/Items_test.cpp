// Items made on the field (lying, jumping along a line, thrown) with the
// one-of-a-kind rule and their burnability; the ownership query.
#include "support/BombCreation.h"
#include "tests/game/core/battle/BattleFixture.h"

namespace {

class ItemsTest : public BattleTest {
 protected:
  // A new item's flight fields (the item object's creation is not in the
  // game's data yet).
  void BeforeStart() override {
    BeforeLinkUp() = [] {
      standins::Install();
      bomb_creation::Enter();
    };
  }
  void SetUp() override {
    BattleTest::SetUp();
    MakeArena(15, 13);
    SetGlobal("is_online_mode", V(false));
    SetGlobal("item_proof", V(1.0));
    SetGlobal("low_gravity_mode", V(false));  // the match controller's start
  }
  static V Holder(double player, int item, double count) {
    const V b = NewInstance(obj_bomber);
    SetField(b, "player", V(player));
    V counts = Zeros(128);
    Builtin("array_set", {counts, V(item), V(count)});
    SetField(b, "item_count", counts);
    return b;
  }
};

TEST_F(ItemsTest, ALyingItemIsRecordedOnItsTileAndOnlySkullsResistFireUnderProofOne) {
  const V skull = Inst(Script("create_item", {V(3), V(4), V(13)}, Caller()));
  const V bomb = Inst(Script("create_item", {V(5), V(4), V(1)}, Caller()));
  EXPECT_EQ(Field(skull, "item_frame").Num(), 13);
  EXPECT_EQ(Field(skull, "hard_item").Num(), 1);
  EXPECT_EQ(Field(bomb, "hard_item").Num(), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 3, 4), 514);
  EXPECT_EQ(Tile("tile_map_param2", 3, 4), 13);
  EXPECT_EQ(Tile("tile_map_dir2", 3, 4), 0);
  EXPECT_EQ(Tile("tile_map_kind2", 5, 4), 514);
  SetGlobal("item_proof", V(3.0));
  EXPECT_EQ(Field(Inst(Script("create_item", {V(1), V(1), V(13)}, Caller())), "hard_item").Num(), 0);
}

TEST_F(ItemsTest, OneCrownAtATimeButABombersOwnCrownDoesNotBlockIt) {
  const V crown = Inst(Script("create_item", {V(2), V(2), V(124)}, Caller()));
  EXPECT_EQ(Field(crown, "hard_item").Num(), 1);
  EXPECT_EQ(Field(crown, "midair_pr_light_normal_hop").Num(), 1);
  EXPECT_EQ(Script("create_item", {V(3), V(3), V(124)}, Caller()).Num(), -4);
  Builtin("instance_destroy", {V(obj_item)});
  const V holder = Holder(2, 124, 1);
  EXPECT_EQ(Script("create_thrown_item", {V(0), V(0), V(124), V(0), V(0), V(1)}, Caller()).Num(), -4);
  // The holder's own script leaves its player out.
  EXPECT_NE(Script("create_item", {V(3), V(3), V(124)}, InstanceOf(holder)).Num(), -4);
  // Without the rule a second crown is made all the same.
  EXPECT_EQ(Instance_Number(obj_item), 1);
  Script("create_thrown_item_no_safety", {V(0), V(0), V(124), V(0), V(0), V(9999)}, Caller());
  EXPECT_EQ(Instance_Number(obj_item), 2);
}

TEST_F(ItemsTest, AThrownItemTakesTheTileUnderItsStartAndLiftsAboveNineThousandNineHundred) {
  struct Case {
    double x, zs;
    double gx;
    bool lifted;
  } cases[] = {{24, 3, 2, false}, {40, 9900, 2, false}, {-20, 9999, 0, true}, {1000, 3.5, 14, false}};
  for (const Case& c : cases) {
    const V item = Inst(Script("create_thrown_item", {V(c.x), V(8.0), V(1), V(1.0), V(2.0), V(c.zs)}, Caller()));
    EXPECT_EQ(Field(item, "gx").Num(), c.gx) << c.x;
    EXPECT_EQ(Field(item, "state").Num(), 2);
    EXPECT_EQ(Field(item, "hard_item").Num(), 0);
    EXPECT_EQ(Field(item, "zs").Num(), c.zs);
    EXPECT_EQ(!Field(item, "z").IsUndefined() && Field(item, "z").Num() == 9999, c.lifted) << c.zs;
    // The launch leaves a trail of 2; a fast rise none.
    EXPECT_EQ(Field(item, "leave_trail").Num(), c.zs > 3 ? 0 : 2) << c.zs;
  }
}

TEST_F(ItemsTest, ALerpItemFollowsItemProofUnlessHardIsGiven) {
  SetGlobal("item_proof", V(2.0));
  const V item = Inst(Script("create_lerp_item", {V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(124)}, Caller()));
  EXPECT_EQ(Field(item, "hard_item").Num(), 1);
  // The crown's light-flight flags stay as the item's creation left them.
  EXPECT_FALSE(static_cast<bool>(Field(item, "midair_pr_light")));
  EXPECT_FALSE(static_cast<bool>(Field(item, "midair_pr_light_normal_hop")));
  EXPECT_EQ(Field(item, "state").Num(), 6);
  EXPECT_EQ(Field(item, "z2").Num(), 0);
  EXPECT_EQ(Field(item, "time").Num(), 7);
  EXPECT_EQ(Builtin("variable_instance_get", {item, V("x")}).Num(), 1);
  const V soft = Inst(Script("create_lerp_item", {V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(1), V(0)}, Caller()));
  EXPECT_EQ(Field(soft, "hard_item").Num(), 0);
}

TEST_F(ItemsTest, OwnershipCountsEveryOtherBomber) {
  Holder(0, 16, 1);
  Holder(1, 16, 0);
  EXPECT_TRUE(static_cast<bool>(Script("does_anybody_have_item", {V(16), V(-1), V(0)}, Caller())));
  EXPECT_FALSE(static_cast<bool>(Script("does_anybody_have_item", {V(16), V(0), V(0)}, Caller())));
  EXPECT_TRUE(static_cast<bool>(Script("does_anybody_have_item", {V(16)}, Caller())));
  const V shield = Inst(Script("create_shield", {V(2), V(3), V(1)}, Caller()));
  EXPECT_EQ(Field(shield, "dir").Num(), 1);
}

}  // namespace
