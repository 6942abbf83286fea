// The Soft tilemap layers drawn from the block layer, with their palette,
// variants and blow-up frames; soft blocks blown up by flames, letting out
// their hidden items.
#include "TilesFixture.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "support/BattleRoomStart.h"

namespace {

class SoftTest : public TilesTest {
 public:
  // The battle room of the game's data file (24 x 14 tiles, Soft0 to Soft7
  // with the palette 16, 17, 18 / 19 / 20), its arena standardised.
  static void BattleRoom() {
    SwitchRoom(1);
    ASSERT_EQ(g_CurrentRoom, 1);
    Script("tilesy_standardize_arena");
  }
  static V SoftMap(int zone) {
    return Builtin("layer_tilemap_get_id", {Builtin("layer_get_id", {V(("Soft" + std::to_string(zone)).c_str())})});
  }
  static double Drawn(int gx, int gy, int zone = 0) {
    return Builtin("tilemap_get", {SoftMap(zone), V(gx), V(gy)}).Num();
  }
  static void Block(int gx, int gy, int64_t kind, double dir = -1, double param = -1) {
    Script("tilesy_set_layer1_ex", {V(gx), V(gy), V(kind), V(param), V(dir), V(-4)});
  }
};

// --- the Soft layers ------------------------------------------------------------

TEST_F(SoftTest, ThePaletteOfEachZoneIsReadBeforeTheFirstRenderRemovesIt) {
  BattleRoom();
  Builtin("layer_destroy", {V("Soft3")});
  Script("tilesy_soft_prepare_layers");
  const V tiles = Global("layer_soft_tile");
  for (int zone : {0, 1, 7}) {
    EXPECT_EQ(Numbers(tiles[zone][0]), (std::vector<double>{16, 17, 18})) << zone;
    EXPECT_EQ(V(tiles[zone][1]).Num(), 19) << zone;
    EXPECT_EQ(V(tiles[zone][2]).Num(), 20) << zone;
    EXPECT_EQ(At(Global("zone_base_depth"), zone), 900) << zone;
    EXPECT_EQ(At(Global("zone_particle_system"), zone), -1) << zone;
  }
  const V tileset = Global("layer_soft_tileset")[0];
  EXPECT_EQ(tileset.Kind(), static_cast<uint32_t>(VALUE_REF));
  EXPECT_EQ(tileset.Num(), 920);
  // A zone whose own layer is missing gets an empty palette, not sixteen
  // not-found cells.
  EXPECT_EQ(Numbers(tiles[3][0]), std::vector<double>{});
  EXPECT_EQ(V(tiles[3][1]).Num(), 0);
  EXPECT_EQ(At(Global("layer_soft_tilemap"), 3), -1);
  // The palette lies on the ring, which renders empty.
  Script("tilesy_soft_render_all");
  for (auto [gx, gy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}) EXPECT_EQ(Drawn(gx, gy), 0);
}

TEST_F(SoftTest, ARoomWithoutSoftLayersGetsEmptyPalettes) {
  Arena(240, 208);
  Script("tilesy_soft_prepare_layers");
  for (int zone = 0; zone < 8; ++zone) {
    EXPECT_EQ(Numbers(Global("layer_soft_tile")[zone][0]), std::vector<double>{}) << zone;
    EXPECT_EQ(V(Global("layer_soft_tile")[zone][2]).Num(), 0) << zone;
  }
  // A soft block with no variant to draw is drawn empty, without a divide.
  Block(3, 3, TILE_SOFT);
  Script("tilesy_soft_render", {V(3), V(3)});
  EXPECT_EQ(Cell("tile_map_dir1", 3, 3).Num(), -1);
  for (const std::string& r : Reports()) EXPECT_EQ(r.find("Divide"), std::string::npos) << r;
  // Nothing is written to tilemaps that are not there.
  ConsoleText().clear();
  Script("tilesy_soft_render_all");
  Script("tilesy_soft_render_blownup", {V(3), V(3), V(1)});
  EXPECT_EQ(ConsoleText().find("tilemap_set"), std::string::npos) << ConsoleText();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SoftTest, EachBlockKindIsDrawnFromItsZonesPalette) {
  BattleRoom();
  Script("tilesy_soft_prepare_layers");
  struct Case {
    int64_t kind;
    double dir;
    double drawn;
  } cases[] = {{TILE_SOFT, 0, 16},       {TILE_SOFT, 5, 18},        {TILE_SOFT_38, 1, 17}, {TILE_SOFT_44, 4, 17},
               {TILE_SOFT_DOUBLE, 0, 19}, {TILE_PRESSURE_BLOCK, 0, 20}, {TILE_HARD_RANDOM, 0, 20},
               {TILE_HARD, 0, 0},        {TILE_NONE, 0, 0}};
  int gx = 2;
  for (const Case& c : cases) {
    Builtin("tilemap_set", {SoftMap(0), V(5), V(gx), V(5)});
    Block(gx, 5, c.kind, c.dir);
    Script("tilesy_soft_render", {V(gx), V(5)});
    EXPECT_EQ(Drawn(gx, 5), c.drawn) << c.kind << " " << c.dir;
    ++gx;
  }
  // A tile of zone 2 is drawn on Soft2.
  SetCell("tile_map_zone", 3, 7, V(2.0));
  Block(3, 7, TILE_SOFT_DOUBLE);
  Script("tilesy_soft_render", {V(3), V(7)});
  EXPECT_EQ(Drawn(3, 7, 2), 19);
  EXPECT_EQ(Drawn(3, 7, 0), 0);
  // Arguments are clamped: (-3, 200) is tile (0, 13).
  Builtin("tilemap_set", {SoftMap(0), V(5), V(0), V(13)});
  Script("tilesy_soft_render", {V(-3), V(200)});
  EXPECT_EQ(Drawn(0, 13), 0);
}

TEST_F(SoftTest, ANewSoftBlockChoosesItsVariantOnceAndKeepsIt) {
  BattleRoom();
  Script("tilesy_soft_prepare_layers");
  std::set<double> seen;
  for (int gx = 1; gx < 23; ++gx) {
    Block(gx, 4, TILE_SOFT);
    Script("tilesy_soft_render", {V(gx), V(4)});
    const double variant = Cell("tile_map_dir1", gx, 4).Num();
    ASSERT_TRUE(variant == 0 || variant == 1 || variant == 2) << variant;
    seen.insert(variant);
    EXPECT_EQ(Drawn(gx, 4), 16 + variant);
    Script("tilesy_soft_render", {V(gx), V(4)});
    EXPECT_EQ(Cell("tile_map_dir1", gx, 4).Num(), variant);
    EXPECT_EQ(Drawn(gx, 4), 16 + variant);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SoftTest, ZonesWithoutASoftLayerDrawNothing) {
  BattleRoom();
  Script("tilesy_soft_prepare_layers");
  for (double zone : {8.0, 31.0}) {
    SetCell("tile_map_zone", 4, 4, V(zone));
    Block(4, 4, TILE_SOFT);
    Script("tilesy_soft_render", {V(4), V(4)});
    Script("tilesy_soft_render_blownup", {V(4), V(4), V(2)});
    EXPECT_EQ(Cell("tile_map_dir1", 4, 4).Num(), -1);
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SoftTest, BlowUpFramesAreClampedAndLeaveTheBlockLayerAlone) {
  BattleRoom();
  Script("tilesy_soft_prepare_layers");
  Block(5, 5, TILE_SOFT, 1);
  Block(6, 5, TILE_SOFT_DOUBLE);
  const std::tuple<int, double, double> cases[] = {{5, 9, 7}, {5, -2, 2}, {5, 2.5, 4}, {6, 9, 15}, {6, -2, 10},
                                                   {6, 3, 13}};
  for (auto [gx, frame, tile] : cases) {
    Script("tilesy_soft_render_blownup", {V(gx), V(5), V(frame)});
    EXPECT_EQ(Drawn(gx, 5), tile) << gx << " frame " << frame;
  }
  EXPECT_EQ(Layer(1, 5, 5), (std::vector<double>{2, -1, 1, -4}));
}

TEST_F(SoftTest, ErasingRemovesEverySoftKindAndKeepsTheHardBlocks) {
  BattleRoom();
  Script("tilesy_soft_prepare_layers");
  NewAt(obj_zarvel_spring_gen, 0, 0);
  Block(3, 3, TILE_SOFT, -1, 20);
  Block(4, 3, TILE_SOFT_DOUBLE);
  Block(5, 3, TILE_SOFT_38);
  Block(6, 3, TILE_HARD_RANDOM);
  Script("tilesy_soft_render_all");
  Script("tilesy_soft_erase_all");
  for (int gx : {3, 4, 5}) {
    EXPECT_EQ(Kind(1, gx, 3), 0) << gx;
    EXPECT_EQ(Drawn(gx, 3), 0) << gx;
  }
  EXPECT_EQ(Cell("tile_map_param1", 3, 3).Num(), 20);  // only the kind is written
  EXPECT_EQ(Kind(1, 6, 3), TILE_HARD_RANDOM);
  EXPECT_EQ(Drawn(6, 3), 20);
  EXPECT_TRUE(Reports().empty());
}

// --- blowing up -----------------------------------------------------------------

TEST_F(SoftTest, TheFirstHitLetsTheItemOutAndLaterHitsOnlyLengthenTheBurning) {
  Arena(240, 208);
  Block(5, 5, TILE_SOFT, -1, 20);
  const V first = Script("tilesy_soft_blow_up", {V(5), V(5), V(30), V(2)});
  ASSERT_TRUE(Exists(first));
  EXPECT_EQ(InstanceOf(first)->m_pObject->m_index, obj_dying_soft);
  EXPECT_EQ(InstanceOf(first)->x, 80);
  EXPECT_EQ(Field(first, "timer").Num(), 30);
  EXPECT_EQ(Field(first, "player").Num(), 2);
  EXPECT_EQ(Cell("tile_map_param2", 5, 5).Num(), 2);
  ASSERT_EQ(Instance_Number(obj_item), 1);
  const V item = Builtin("instance_find", {V(obj_item), V(0)});
  EXPECT_EQ(Field(item, "item").Num(), 20);
  EXPECT_EQ(Field(item, "state").Num(), 0);
  EXPECT_EQ(Field(item, "scx").Num() + Field(item, "scy").Num(), 0);
  EXPECT_EQ(InstanceOf(item)->y, 80);
  // Longer: the same object takes the time and the player.
  const V second = Script("tilesy_soft_blow_up", {V(5), V(5), V(50), V(3)});
  EXPECT_EQ(Id(second), Id(first));
  EXPECT_EQ(Field(first, "timer").Num(), 50);
  EXPECT_EQ(Field(first, "prev_max_time").Num(), 50);
  EXPECT_EQ(Field(first, "player").Num(), 3);
  EXPECT_EQ(Cell("tile_map_param2", 5, 5).Num(), 3);
  // Shorter: nothing changes.
  const V third = Script("tilesy_soft_blow_up", {V(5), V(5), V(40), V(4)});
  EXPECT_EQ(Id(third), Id(first));
  EXPECT_EQ(Field(first, "timer").Num(), 50);
  EXPECT_EQ(Field(first, "player").Num(), 3);
  EXPECT_EQ(Instance_Number(obj_item), 1);
  EXPECT_EQ(Instance_Number(obj_dying_soft), 1);
  // The block keeps its kind until the burning ends.
  EXPECT_EQ(Kind(1, 5, 5), TILE_SOFT);
}

TEST_F(SoftTest, ADoubleSoftBlockKeepsItsItemForTheHitThatDestroysIt) {
  Arena(240, 208);
  Block(4, 4, TILE_SOFT_DOUBLE, -1, 9);
  const V burning = Script("tilesy_soft_blow_up", {V(4), V(4), V(24)});
  EXPECT_EQ(Instance_Number(obj_item), 0);
  EXPECT_EQ(Field(burning, "player").Num(), -1);
  // What the burning block leaves: an ordinary soft block, same parameter.
  Builtin("instance_destroy", {burning});
  Script("tilesy_set_layer1", {V(4), V(4), V(TILE_SOFT)});
  Script("tilesy_soft_blow_up", {V(4), V(4), V(24)});
  ASSERT_EQ(Instance_Number(obj_item), 1);
  EXPECT_EQ(Field(Builtin("instance_find", {V(obj_item), V(0)}), "item").Num(), 9);
}

TEST_F(SoftTest, TheItemsBurnProtectionFollowsTheItemProofSetting) {
  Arena(240, 208);
  struct Case {
    double proof, item;
    bool hard;
  } cases[] = {{0, 5, false}, {1, 13, true}, {1, 20, false}, {2, 5, true},
               {0, 126, true}, {2, 113, false}, {7, 5, false}};
  int gx = 2;
  for (const Case& c : cases) {
    SetGlobal("item_proof", V(c.proof));
    Block(gx, 6, TILE_SOFT, -1, c.item);
    Script("tilesy_soft_blow_up", {V(gx), V(6), V(24), V(0)});
    const V item = Builtin("collision_point", {V(gx * 16 + 8), V(6 * 16 + 8), V(obj_item), V(false), V(false)});
    ASSERT_TRUE(Exists(item)) << gx;
    EXPECT_EQ(static_cast<bool>(Field(item, "hard_item")), c.hard) << "proof " << c.proof << " item " << c.item;
    ++gx;
  }
}

TEST_F(SoftTest, OnlySoftBlocksBlowUpAndKickedBlocksOnTheTileGo) {
  Arena(240, 208);
  for (int64_t kind : {TILE_NONE, TILE_HARD, TILE_PRESSURE_BLOCK, TILE_HARD_RANDOM}) {
    Block(3, 3, kind, -1, 5);
    EXPECT_EQ(Script("tilesy_soft_blow_up", {V(3), V(3), V(24), V(1)}).Num(), -4) << kind;
  }
  EXPECT_EQ(Instance_Number(obj_dying_soft) + Instance_Number(obj_item), 0);
  // No item without a parameter; a kicked block on the tile is destroyed.
  const V kicked = NewAt(obj_kicked_soft, 0, 0), away = NewAt(obj_kicked_soft, 0, 0);
  for (auto [inst, gx] : {std::pair{kicked, 5.0}, {away, 6.0}}) {
    SetField(inst, "gx", V(gx));
    SetField(inst, "gy", V(8.0));
  }
  Block(5, 8, TILE_SOFT_44, -1, -1);
  const V burning = Script("tilesy_soft_blow_up", {V(5.4), V(7.6), V(24), V(1)});
  EXPECT_EQ(InstanceOf(burning)->x, 80);
  EXPECT_EQ(InstanceOf(burning)->y, 128);
  EXPECT_FALSE(Exists(kicked));
  EXPECT_TRUE(Exists(away));
  EXPECT_EQ(Instance_Number(obj_item), 0);
}

TEST_F(SoftTest, AssuringNoSolidClearsTheHardBlockAndItsMarker) {
  Arena(240, 208);
  Block(3, 3, TILE_HARD, 0, 0);
  const V marker = NewAt(obj_md_no_solid, 48, 48), next = NewAt(obj_md_no_solid, 64, 48);
  Script("tilesy_assure_no_solid", {V(3), V(3)});
  EXPECT_EQ(Kind(1, 3, 3), 0);
  EXPECT_FALSE(Exists(marker));
  EXPECT_TRUE(Exists(next));
  // Only kind 1 leaves layer 1.
  Block(4, 3, TILE_HARD_RANDOM);
  Script("tilesy_assure_no_solid", {V(4), V(3)});
  EXPECT_EQ(Kind(1, 4, 3), TILE_HARD_RANDOM);
  EXPECT_FALSE(Exists(next));
}

}  // namespace

// --- a room start -------------------------------------------------------------------

namespace {

TEST_F(SoftTest, ARoomStartDrawsTheRoundsBlocksAndClearsTheSpawnsAndThePalette) {
  const std::vector<std::string> ran = battleroom::Start({
      [] { SetGlobal("bomb_chain_fuse", V(10.0)); },
      // A soft-block marker and a hard block of the layout.
      [] {
        Script("tilesy_set_layer1_ex", {V(3), V(3), V(TILE_SOFT), V(-1), V(-1), V(-4)});
        Script("tilesy_set_layer1_ex", {V(5), V(3), V(TILE_HARD_RANDOM), V(-1), V(-1), V(-4)});
      },
      // A spawn at (3, 3) clears its tile and the one beside it.
      [] {
        Script("tilesy_spawn_clear", {V(3), V(3)});
        Script("tilesy_spawn_clear", {V(4), V(3)});
      },
      // The round's fill: soft blocks, one double, one with an item.
      [] {
        for (int gx = 4; gx <= 10; gx += 2)
          Script("tilesy_set_layer1_ex", {V(gx), V(6), V(TILE_SOFT), V(-1), V(-1), V(-4)});
        Script("tilesy_set_layer1_ex", {V(12), V(6), V(TILE_SOFT_DOUBLE), V(-1), V(-1), V(-4)});
        Script("tilesy_set_layer1_ex", {V(14), V(6), V(TILE_SOFT), V(21), V(-1), V(-4)});
      },
  });
  EXPECT_EQ(ran, (std::vector<std::string>{"stage", "tilesy_standardize_arena", "markers", "tilesy_soft_prepare_layers",
                                           "spawns", "fill", "tilesy_soft_render_all"}));
  EXPECT_EQ(Global("active_map_w").Num(), 24);
  EXPECT_EQ(Global("active_map_h").Num(), 14);
  EXPECT_EQ(Kind(1, 3, 3), 0);
  EXPECT_EQ(Drawn(3, 3), 0);
  EXPECT_EQ(Drawn(5, 3), 20);
  for (int gx = 4; gx <= 10; gx += 2) {
    const double variant = Cell("tile_map_dir1", gx, 6).Num();
    EXPECT_EQ(Drawn(gx, 6), 16 + variant) << gx;
  }
  EXPECT_EQ(Drawn(12, 6), 19);
  for (auto [gx, gy] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}) EXPECT_EQ(Drawn(gx, gy), 0);
  // A flame then lets the hidden item out.
  Script("tilesy_soft_blow_up", {V(14), V(6), V(24), V(0)});
  ASSERT_EQ(Instance_Number(obj_item), 1);
  EXPECT_EQ(Field(Builtin("instance_find", {V(obj_item), V(0)}), "item").Num(), 21);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
