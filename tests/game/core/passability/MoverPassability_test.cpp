// Flames (ordinary and penetrating, cover-up bombs' own flames), NPCs on
// foot and hovering, items, sliding soft blocks and lighting orbs.
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "tests/game/core/passability/PassabilityFixture.h"

namespace {

class MoverPassabilityTest : public PassabilityTest {
 protected:
  void MarkKinds() override {
    // 1 stops both flames, 2 only the ordinary flame, 512 (the bomb) both.
    for (double k : {1.0, 2.0, 512.0}) Mark("tprop_solid2explosion", k);
    for (double k : {1.0, 512.0}) Mark("tprop_solid2explosion_pene", k);
  }

 public:
  static bool Flame(const char* form, const V& caller, double gx, double gy, const V& pene) {
    return Yes(Run(form, {V(gx), V(gy), pene}, caller));
  }
};

constexpr const char* kFlameForms[] = {"accessible_explosion", "accessible_explosion_account_for_coverup",
                                       "accessible_explosion_unsafe",
                                       "accessible_explosion_unsafe_account_for_coverup"};

TEST_F(MoverPassabilityTest, FlamesStopAtTheKindsOfTheirMap) {
  V wing = Put(obj_item, 0, 0);
  struct Case {
    const char* layer;
    double kind;
    bool ordinary, penetrating;
  } cases[] = {
      {"tile_map_kind0", 0, true, true},   {"tile_map_kind1", 2, false, true}, {"tile_map_kind0", 2, false, true},
      {"tile_map_kind1", 1, false, false}, {"tile_map_kind2", 512, false, false}, {"tile_map_kind2", 514, true, true},
  };
  for (const Case& c : cases) {
    SetTile(c.layer, 4, 4, V(c.kind));
    for (const char* form : kFlameForms) {
      EXPECT_EQ(Flame(form, wing, 4, 4, V(false)), c.ordinary) << form << " " << c.layer << " " << c.kind;
      EXPECT_EQ(Flame(form, wing, 4, 4, V()), c.ordinary) << form << " pene missing";
      EXPECT_EQ(Flame(form, wing, 4, 4, V(true)), c.penetrating) << form << " " << c.layer << " " << c.kind;
    }
    SetTile(c.layer, 4, 4, V(0.0));
  }
  // Safe forms clamp, unsafe forms index.
  SetTile("tile_map_kind1", 0, 2, V(1.0));
  SetTile("tile_map_kind1", kW - 1, 2, V(1.0));
  EXPECT_FALSE(Flame("accessible_explosion", wing, -3, 2.4, V(true)));
  EXPECT_FALSE(Flame("accessible_explosion_account_for_coverup", wing, kW + 4, 2, V(true)));
  EXPECT_EQ(ErrorOf([&] { Flame("accessible_explosion_unsafe", wing, kW, 2, V(true)); }),
            "index out of bounds request 10 maximum size is 10");
}

TEST_F(MoverPassabilityTest, ACoverUpBombsFlamePassesItsOwnBombOnly) {
  V parent = PutBomb(obj_bomb, 4, 4);
  V stranger = PutBomb(obj_bomb, 6, 4);
  V cover = PutBomb(obj_coverup_bomb, 5, 4);
  SetField(cover, "coverup_parent", V(Id(parent)));
  for (const char* form : kFlameForms) {
    const bool coverForm = std::string(form).find("coverup") != std::string::npos;
    EXPECT_EQ(Flame(form, cover, 4, 4, V(false)), coverForm) << form;
    EXPECT_FALSE(Flame(form, cover, 6, 4, V(false))) << form;
    EXPECT_FALSE(Flame(form, parent, 4, 4, V(false))) << form;  // a bomb gets no exception
  }
  // A solid floor or block on the parent's tile stops even the cover-up's flame.
  for (const char* layer : {"tile_map_kind0", "tile_map_kind1"}) {
    SetTile(layer, 4, 4, V(1.0));
    EXPECT_FALSE(Flame("accessible_explosion_account_for_coverup", cover, 4, 4, V(false))) << layer;
    SetTile(layer, 4, 4, V(0.0));
  }
  (void)stranger;
}

TEST_F(MoverPassabilityTest, NpcsAndItemsKeepToTheirMaps) {
  Mark("tprop_solid2groundnpc", 5);
  Mark("tprop_solid2item", 514);
  Mark("tprop_solid2item", 300);
  V npc = Put(obj_npc, 0, 0);
  SetTile("tile_map_kind1", 4, 4, V(5.0));
  EXPECT_FALSE(Yes(Run("accessible_ground_npc", {V(4), V(4)}, npc)));
  EXPECT_TRUE(Yes(Run("accessible_hover_npc", {V(4), V(4)}, npc)));
  // Occupants are nothing to them.
  PutBomber(obj_bomber, 5, 5);
  EXPECT_TRUE(Yes(Run("accessible_ground_npc", {V(5), V(5)}, npc)));
  // The NPC's own predicate, with its arguments as given.
  const V hover(double(Script_FindByName("accessible_hover_npc")));
  const V ground(double(Script_FindByName("accessible_ground_npc")));
  SetField(npc, "accessible_script", hover);
  EXPECT_TRUE(Yes(Run("accessible_npc", {V(4), V(4)}, npc)));
  SetField(npc, "accessible_script", ground);
  EXPECT_FALSE(Yes(Run("accessible_npc", {V(3.6), V(4.4)}, npc)));
  // Off the arena: the first column and the last row.
  SetTile("tile_map_kind0", 0, kH - 1, V(5.0));
  EXPECT_FALSE(Yes(Run("accessible_ground_npc", {V(-1), V(99.6)}, npc)));

  // An item may stay on the tile it marks; another item may not enter.
  V item = Put(obj_item, 6, 6);
  V other = Put(obj_item, 0, 1);
  SetTile("tile_map_kind2", 6, 6, V(514.0));
  SetTile("tile_map_object2", 6, 6, V(Id(item)));
  EXPECT_TRUE(Yes(Run("accessible_item", {V(6), V(6)}, item)));
  EXPECT_FALSE(Yes(Run("accessible_item", {V(6), V(6)}, other)));
  SetTile("tile_map_kind0", 6, 6, V(300.0));
  EXPECT_FALSE(Yes(Run("accessible_item", {V(6), V(6)}, item)));
}

TEST_F(MoverPassabilityTest, ASoftBlockStopsAtTheSpecialItemRecentBombersAndNpcs) {
  V block = Put(obj_kicked_soft, 0, 0);
  auto slides = [&](double gx, double gy) { return Yes(Run("accessible_soft", {V(gx), V(gy)}, block)); };
  EXPECT_TRUE(slides(4, 4));
  Mark("tprop_solid2soft", 2);
  SetTile("tile_map_kind1", 4, 4, V(2.0));
  EXPECT_FALSE(slides(4, 4));
  SetTile("tile_map_kind1", 4, 4, V(0.0));
  V item = Put(obj_item, 4, 4);
  SetTile("tile_map_kind2", 4, 4, V(514.0));
  SetTile("tile_map_object2", 4, 4, V(Id(item)));
  SetField(item, "item", V(5.0));
  EXPECT_TRUE(slides(4, 4));
  SetField(item, "item", V(113.0));
  EXPECT_FALSE(slides(4, 4));
  Builtin("instance_destroy", {item});
  EXPECT_TRUE(slides(4, 4));
  // A bomber that left the tile 3 frames ago, 4 frames ago; then NPCs.
  Stamp(4, 4, 0, 97);
  EXPECT_FALSE(slides(4, 4));
  SetGlobal("current_frame", V(101.0));
  EXPECT_TRUE(slides(4, 4));
  PutBomber(obj_bomber, 4, 4);  // the grid decides, not the instance
  EXPECT_TRUE(slides(4, 4));
  Put(obj_npc, 4, 4);
  EXPECT_FALSE(slides(4, 4));
  // The orb goes everywhere.
  SetTile("tile_map_kind1", 5, 5, V(2.0));
  EXPECT_TRUE(Yes(Run("accessible_lighting_orb", {V(5), V(5)}, block)));
}

}  // namespace
