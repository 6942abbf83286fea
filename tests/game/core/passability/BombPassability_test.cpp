// The bomb predicates by tile kind, mover and calling object (objects
// compared exactly: a cover-up bomb is no obj_bomb), online blocks,
// cover-up bombs that moved, bowling and softly landing bombs, the one-way
// floor; and the special bombs' own rules.
#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class BombPassabilityTest : public PassabilityTest {
 protected:
  void MarkKinds() override {
    for (double k : {1.0, 300.0, 512.0}) Mark("tprop_solid2bomb", k);
  }

 public:
  // A caller standing at (gx, gy): a bomb that is neither bowling, launched
  // nor landing softly, or any other object.
  static V Caller(int32_t object, int gx, int gy) {
    V c = PutBomber(object, gx, gy);
    for (const char* name : {"pr_bowling", "launched", "soft_land"}) SetField(c, name, V(false));
    return c;
  }
  static bool Asks(const char* form, const V& caller, double gx = 4, double gy = 4) {
    return Yes(Run(form, {V(gx), V(gy)}, caller));
  }
};

TEST_F(BombPassabilityTest, TheFullTestByTileAndCallingObject) {
  const int32_t callers[] = {obj_bomb, obj_coverup_bomb, obj_bomber, obj_item};
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool expected[4];  // bomb, cover-up bomb, bomber, other
  } cases[] = {
      {"empty tile", [] {}, {true, true, true, true}},
      {"hard block", [] { SetTile("tile_map_kind1", 4, 4, V(1.0)); }, {false, false, false, false}},
      {"a live reservation of a free kind over a hard block",
       [] {
         SetTile("tile_map_kind1", 4, 4, V(1.0));
         SetTile("tile_online_block", 4, 4, V(0.0));
         SetTile("tile_online_block_object", 4, 4, V(Id(Put(obj_npc, 9, 0))));
       },
       {false, true, true, false}},
      {"a live reservation of a bomb",
       [] {
         SetTile("tile_online_block", 4, 4, V(512.0));
         SetTile("tile_online_block_object", 4, 4, V(Id(Put(obj_npc, 9, 0))));
       },
       {true, false, false, true}},
      {"a solid floor under a free reservation",
       [] {
         SetTile("tile_map_kind0", 4, 4, V(300.0));
         SetTile("tile_online_block", 4, 4, V(0.0));
         SetTile("tile_online_block_object", 4, 4, V(Id(Put(obj_npc, 9, 0))));
       },
       {false, false, false, false}},
      {"a bomber on the tile", [] { PutBomber(obj_bomber, 4, 4); }, {false, false, false, false}},
      {"an NPC on the tile", [] { Put(obj_npc, 4, 4); }, {false, false, false, false}},
      {"the special item", [] { PutItem(4, 4, 113); }, {false, false, false, false}},
      {"another item", [] { PutItem(4, 4, 5); },
       {true, true, true, true}},
      {"a bomb whose cover-up bomb left",
       [] {
         V bomb = PutBomb(obj_bomb, 4, 4);
         SetField(bomb, "coverup_bomb", V(Id(Put(obj_coverup_bomb, 5, 4))));
       },
       {false, true, false, false}},
      {"a bomb whose cover-up bomb stays",
       [] {
         V bomb = PutBomb(obj_bomb, 4, 4);
         SetField(bomb, "coverup_bomb", V(Id(Put(obj_coverup_bomb, 4, 4))));
       },
       {false, false, false, false}},
      {"the one-way floor", [] { SetTile("tile_map_kind0", 4, 4, V(279.0)); }, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      ResetArena();
      c.arrange();
      V caller = Caller(callers[i], 4, 3);  // from the row above
      EXPECT_EQ(Asks("accessible_bomb", caller), c.expected[i]) << c.what << ", caller " << callers[i];
      EXPECT_EQ(Asks("accessible_bomb_unsafe", caller), c.expected[i]) << c.what << ", caller " << callers[i];
    }
  }
}

TEST_F(BombPassabilityTest, TheOneWayFloorRefusesOnlyComersFromTheRowAbove) {
  SetTile("tile_map_kind0", 4, 4, V(279.0));
  for (int gy : {3, 4, 5}) {
    V bomb = Caller(obj_bomb, 4, gy);
    EXPECT_EQ(Asks("accessible_bomb", bomb), gy != 3) << gy;
    EXPECT_EQ(Asks("accessible_bomb_ground", bomb), gy != 3) << gy;
    V other = Caller(obj_item, 4, gy);
    EXPECT_TRUE(Asks("accessible_bomb", other)) << gy;
    EXPECT_EQ(Asks("accessible_bomb_ground", other), gy != 3) << gy;
    EXPECT_TRUE(Asks("accessible_bomb_nobomber", other)) << gy;
  }
  // An undefined row of the caller lets it in.
  V bomb = Caller(obj_bomb, 4, 3);
  SetField(bomb, "gy", V());
  EXPECT_TRUE(Asks("accessible_bomb", bomb));
}

TEST_F(BombPassabilityTest, BowlingAndSoftlyLandingBombsPassBombersButNotNpcs) {
  PutBomber(obj_bomber, 4, 4);
  V bomb = Caller(obj_bomb, 4, 5);
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
  SetField(bomb, "pr_bowling", V(true));
  EXPECT_TRUE(Asks("accessible_bomb", bomb));
  SetTile("tile_map_pipe", 4, 4, V(true));
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
  SetTile("tile_map_pipe", 4, 4, V(false));
  SetField(bomb, "launched", V(true));
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
  SetField(bomb, "pr_bowling", V(false));
  SetField(bomb, "soft_land", V(true));
  EXPECT_TRUE(Asks("accessible_bomb", bomb));
  // Only bombs: another caller with the same flags is stopped.
  V other = Caller(obj_item, 4, 5);
  SetField(other, "soft_land", V(true));
  EXPECT_FALSE(Asks("accessible_bomb", other));
  Put(obj_npc, 4, 4);
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
}

TEST_F(BombPassabilityTest, TheGroundFormTakesBombersFromTheOccupancyGrid) {
  PutBomber(obj_bomber, 4, 4);  // not what the ground form looks at
  V bomb = Caller(obj_bomb, 5, 4);
  EXPECT_TRUE(Asks("accessible_bomb_ground", bomb));
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
  // A bomber stamped on the target within the last four frames stops it...
  Stamp(4, 4, 2, 97);
  EXPECT_FALSE(Asks("accessible_bomb_ground", bomb));
  // ...unless it is stamped on the bomb's own tile too (it straddles both).
  Stamp(5, 4, 2, 98);
  EXPECT_TRUE(Asks("accessible_bomb_ground", bomb));
  Stamp(4, 4, 7, 99);
  EXPECT_FALSE(Asks("accessible_bomb_ground", bomb));
  SetField(bomb, "soft_land", V(true));
  EXPECT_TRUE(Asks("accessible_bomb_ground", bomb));
  // Any caller's flags count here.
  V other = Caller(obj_item, 5, 4);
  EXPECT_FALSE(Asks("accessible_bomb_ground", other));
  SetField(other, "soft_land", V(true));
  EXPECT_TRUE(Asks("accessible_bomb_ground", other));
  // A stamp four frames old has lapsed.
  SetGlobal("current_frame", V(103.0));
  SetField(bomb, "soft_land", V(false));
  EXPECT_TRUE(Asks("accessible_bomb_ground", bomb));
}

TEST_F(BombPassabilityTest, TheOnlineBomberFormHonoursReservationsAndMovedCoverUpsFirst) {
  V bomb = Caller(obj_bomb, 4, 5);
  SetTile("tile_map_kind1", 4, 4, V(1.0));
  SetTile("tile_online_block", 4, 4, V(0.0));
  SetTile("tile_online_block_object", 4, 4, V(Id(Put(obj_npc, 9, 0))));
  EXPECT_FALSE(Asks("accessible_bomb", bomb));
  EXPECT_TRUE(Asks("accessible_bomb_online_bomber", bomb));

  ResetArena();
  V placed = PutBomb(obj_bomb, 4, 4);
  V cover = Put(obj_coverup_bomb, 4, 4);
  SetField(cover, "z", V(0.0));
  SetField(placed, "coverup_bomb", V(Id(cover)));
  SetTile("tile_map_kind0", 4, 4, V(300.0));  // even over a solid floor
  V bomber = Caller(obj_bomber, 4, 5);
  EXPECT_FALSE(Asks("accessible_bomb_online_bomber", bomber));
  SetField(cover, "z", V(6.0));  // airborne above the bomb
  EXPECT_TRUE(Asks("accessible_bomb_online_bomber", bomber));
  SetField(cover, "z", V(0.0));
  SetField(cover, "gy", V(5.0));
  EXPECT_TRUE(Asks("accessible_bomb_online_bomber", bomber));
  // Only for a bomb of obj_bomb itself.
  SetTile("tile_map_object2", 4, 4, V(Id(cover)));
  SetField(cover, "coverup_bomb", V(Id(placed)));
  EXPECT_FALSE(Asks("accessible_bomb_online_bomber", bomber));
}

TEST_F(BombPassabilityTest, TheLayerFormsIgnoreOccupantsAndTheConjureFormAsksForFire) {
  PutBomber(obj_bomber, 4, 4);
  Put(obj_npc, 4, 4);
  V other = Caller(obj_item, 0, 0);
  EXPECT_TRUE(Asks("accessible_bomb_nobomber", other));
  EXPECT_TRUE(Asks("accessible_bomb_nobomber_unsafe", other));
  PutItem(4, 4, 113);
  EXPECT_FALSE(Asks("accessible_bomb_nobomber", other));
  SetTile("tile_map_kind2", 4, 4, V(0.0));

  Mark("tprop_solid2bombconjure", 7);
  EXPECT_TRUE(Asks("accessible_bomb_conjure", other));
  SetTile("tile_map_kind1", 4, 4, V(1.0));  // solid to bombs, not to conjuring
  EXPECT_TRUE(Asks("accessible_bomb_conjure", other));
  EXPECT_FALSE(Asks("accessible_bomb_nobomber", other));
  SetTile("tile_map_kind2", 4, 4, V(7.0));
  EXPECT_FALSE(Asks("accessible_bomb_conjure", other));
  SetTile("tile_map_kind2", 4, 4, V(0.0));
  // A tile that would set the bomb off, asked off the arena.
  Mark("tprop_explode2bomb", 269);
  SetTile("tile_map_kind0", 0, 4, V(269.0));
  EXPECT_FALSE(Asks("accessible_bomb_conjure", other, -3, 4.4));
  EXPECT_TRUE(Asks("accessible_bomb_conjure", other, -3, 5));
  EXPECT_TRUE(Asks("accessible_bomb_nobomber", other, -3, 4.4));
}

TEST_F(BombPassabilityTest, SafeFormsClampAndUnsafeFormsRaiseTheIndexError) {
  V bomb = Caller(obj_bomb, 0, 0);
  SetTile("tile_map_kind1", 0, 2, V(1.0));
  SetTile("tile_map_kind1", kW - 1, 5, V(1.0));
  for (const char* form : {"accessible_bomb", "accessible_bomb_ground", "accessible_bomb_nobomber",
                           "accessible_dodge_bomb", "accessible_line_bomb"}) {
    Mark("tprop_solid2linebomb", 1);
    EXPECT_FALSE(Asks(form, bomb, -3, 2.4)) << form;
    EXPECT_TRUE(Asks(form, bomb, -3, 2.6)) << form;
    EXPECT_FALSE(Asks(form, bomb, kW + 5, 5)) << form;
  }
  for (const char* form : {"accessible_bomb_unsafe", "accessible_bomb_online_bomber", "accessible_bomb_nobomber_unsafe",
                           "accessible_zizir_rocket"})
    EXPECT_EQ(ErrorOf([&] { Run(form, {V(kW), V(2)}, bomb); }), "index out of bounds request 10 maximum size is 10")
        << form;
}

TEST_F(BombPassabilityTest, SpecialBombsKeepToTheirOwnTileRules) {
  V spawner = Caller(obj_item, 0, 0);
  EXPECT_TRUE(Asks("accessible_dodge_bomb", spawner));
  SetTile("tile_map_kind0", 4, 4, V(272.0));
  EXPECT_FALSE(Asks("accessible_dodge_bomb", spawner));
  SetTile("tile_map_kind0", 4, 4, V(0.0));
  for (double k : {26.0, 45.0}) {
    SetTile("tile_map_kind1", 4, 4, V(k));
    EXPECT_FALSE(Asks("accessible_dodge_bomb", spawner)) << k;
  }
  SetTile("tile_map_kind1", 4, 4, V(0.0));
  V bomber = PutBomber(obj_bomber, 4, 4);
  EXPECT_FALSE(Asks("accessible_dodge_bomb", spawner));
  // The line bomb asks its own map and nothing else.
  EXPECT_TRUE(Asks("accessible_line_bomb", spawner));
  Put(obj_npc, 4, 4);
  PutBomb(obj_bomb, 4, 4);  // the bomb mark is no line-bomb kind here
  EXPECT_TRUE(Asks("accessible_line_bomb", spawner));
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1", "tile_map_kind2"}) {
    SetTile(layer, 5, 5, V(333.0));
    Mark("tprop_solid2linebomb", 333);
    EXPECT_FALSE(Asks("accessible_line_bomb", spawner, 5, 5)) << layer;
    SetTile(layer, 5, 5, V(0.0));
  }
  // The rocket: the one-way floor from every side, bomb conveyors, then the
  // bomb test with the rocket as caller (occupants block it).
  Builtin("instance_destroy", {bomber});
  for (auto [gx, gy] : {std::pair{6, 5}, {6, 7}, {5, 6}, {7, 6}}) {
    V rocket = Caller(obj_item, gx, gy);
    SetTile("tile_map_kind0", 6, 6, V(279.0));
    EXPECT_FALSE(Asks("accessible_zizir_rocket", rocket, 6, 6)) << gx << "," << gy;
    SetTile("tile_map_kind0", 6, 6, V(0.0));
    EXPECT_TRUE(Asks("accessible_zizir_rocket", rocket, 6, 6)) << gx << "," << gy;
  }
  V rocket = Caller(obj_item, 0, 6);
  SetTile("tile_map_kind1", 6, 6, V(36.0));
  EXPECT_FALSE(Asks("accessible_zizir_rocket", rocket, 6, 6));
  SetTile("tile_map_kind1", 6, 6, V(0.0));
  PutBomber(obj_bomber, 6, 6);
  EXPECT_FALSE(Asks("accessible_zizir_rocket", rocket, 6, 6));
}

}  // namespace
