// The layer writers with the NPC path-finding fields kept in step, the
// tile resets, and the arena set up at room start.
#include "TilesFixture.h"

namespace {

// --- layer writes -------------------------------------------------------------

TEST_F(TilesTest, WritersRoundHalfToEvenAndClampIntoTheArena) {
  Arena(240, 208);  // 15 x 13 tiles
  struct Case {
    double x, y;
    int gx, gy;
  } cases[] = {{-2, 5, 0, 5}, {99, 5, 14, 5}, {2.5, 6, 2, 6}, {3.5, 7, 4, 7}, {6, 40, 6, 12}};
  for (const Case& c : cases) {
    Script("tilesy_set_layer0", {V(c.x), V(c.y), V(TILE_CONVEYOR)});
    EXPECT_EQ(Kind(0, c.gx, c.gy), 256) << c.x << ", " << c.y;
    Script("tilesy_set_layer2_ex", {V(c.x), V(c.y), V(TILE_ITEM), V(7.0), V(3.0), V(100123.0)});
    EXPECT_EQ(Layer(2, c.gx, c.gy), (std::vector<double>{514, 7, 3, 100123})) << c.x << ", " << c.y;
  }
  EXPECT_EQ(Cell("tile_map_kind2", 0, 5).Kind(), static_cast<uint32_t>(VALUE_INT64));
}

TEST_F(TilesTest, AKindOnlyWriteKeepsTheRestOfTheLayerAndNeverOverwritesAWrapTile) {
  Arena(240, 208);
  Script("tilesy_set_layer1_ex", {V(5), V(5), V(TILE_SOFT), V(-1), V(-1), V(-4)});
  Script("tilesy_set_layer1", {V(5), V(5), V(TILE_NONE)});
  EXPECT_EQ(Layer(1, 5, 5), (std::vector<double>{0, -1, -1, -4}));
  // The ring of the arena holds wrap tiles on layer 1; layer 0 takes one by a full write.
  for (int layer : {0, 1}) {
    if (layer == 0) Script("tilesy_set_layer0_ex", {V(3), V(3), V(TILE_WRAP), V(4), V(-1), V(-1)});
    const int gx = layer == 0 ? 3 : 0, gy = 3;
    Script(layer == 0 ? "tilesy_set_layer0" : "tilesy_set_layer1", {V(gx), V(gy), V(TILE_HARD)});
    EXPECT_EQ(Kind(layer, gx, gy), TILE_WRAP) << layer;
  }
  Script("tilesy_set_layer1_ex", {V(0), V(3), V(TILE_HARD), V(0), V(0), V(-4)});
  EXPECT_EQ(Kind(1, 0, 3), TILE_HARD);
}

TEST_F(TilesTest, EveryWriteSetsTheTilesCellInBothPathFindingFieldsOnlyWhileTheyExist) {
  Arena(240, 208);
  SetGlobal("npc_Astar_field_ground", V(7.0));
  SetGlobal("npc_Astar_field_hover", V(8.0));
  Script("tilesy_set_layer1", {V(4), V(4), V(TILE_HARD)});
  EXPECT_TRUE(Calls().empty());  // no fields on this stage
  NewAt(obj_a_star_field_active, 0, 0);
  // Hard blocks stop walking NPCs only, then nobody; soft blocks stop hovering ones.
  for (const char* map : {"tprop_solid2groundnpc", "tprop_solid2hovernpc"}) SetGlobal(map, Builtin("ds_map_create", {}));
  Builtin("ds_map_set", {Global("tprop_solid2groundnpc"), V(TILE_HARD), V(1)});
  Script("tilesy_set_layer1", {V(4), V(4), V(TILE_HARD)});
  Builtin("ds_map_delete", {Global("tprop_solid2groundnpc"), V(TILE_HARD)});
  Script("tilesy_set_layer2_ex", {V(4.4), V(3.6), V(TILE_NONE), V(0), V(0), V(-4)});
  // A kind-only write on a wrap tile writes nothing but still refreshes.
  Script("tilesy_set_layer0", {V(0), V(2), V(TILE_NONE)});
  Builtin("ds_map_set", {Global("tprop_solid2hovernpc"), V(TILE_SOFT), V(1)});
  Script("tilesy_set", {V(1), V(1), V(TILE_NONE), V(TILE_SOFT), V(TILE_NONE)});
  const std::vector<std::pair<std::string, std::vector<double>>> expected = {
      {kMarkInaccessible, {7, 4, 4}}, {kClearMark, {8, 4, 4}},
      {kClearMark, {7, 4, 4}},        {kClearMark, {8, 4, 4}},
      {kClearMark, {7, 0, 2}},        {kClearMark, {8, 0, 2}},
      {kClearMark, {7, 1, 1}},        {kMarkInaccessible, {8, 1, 1}},
  };
  EXPECT_EQ(Calls(), expected);
  // The plain reset leaves the fields alone.
  Calls().clear();
  Script("tilesy_reset", {V(4), V(4)});
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TilesTest, TheBombOnATileIsTheObjectOfABombKindOnly) {
  Arena(240, 208);
  Script("tilesy_set_layer2_ex", {V(3), V(3), V(TILE_ITEM), V(0), V(0), V(100500.0)});
  EXPECT_EQ(Script("tilesy_get_bomb", {V(3), V(3)}).Num(), -4);
  Script("tilesy_set_layer2_ex", {V(3), V(3), V(TILE_BOMB), V(0), V(0), V(100500.0)});
  EXPECT_EQ(Script("tilesy_get_bomb", {V(3), V(3)}).Num(), 100500);  // not checked for existence
  // A tile outside the grid holds no bomb (and reads no array out of range).
  for (auto [gx, gy] : {std::pair{-1, 3}, {3, -1}, {56, 3}, {3, 48}})
    EXPECT_EQ(Script("tilesy_get_bomb", {V(gx), V(gy)}).Num(), -4) << gx << ", " << gy;
  EXPECT_TRUE(Reports().empty());
}

// --- resets -------------------------------------------------------------------

TEST_F(TilesTest, AResetEmptiesEveryPerTileArrayWrapTilesIncluded) {
  Arena(240, 208);
  for (const char* a : {"tile_map_param0", "tile_map_dir2", "tile_map_cart", "tile_map_pipe", "tile_map_ceiling",
                        "tile_map_open_follow", "tile_map_explosion_redirect_src", "tile_map_free"})
    SetCell(a, 0, 3, V(5.0));
  Script("tilesy_reset", {V(-1), V(3)});
  EXPECT_EQ(Cell("tile_map_kind1", 0, 3).Kind(), static_cast<uint32_t>(VALUE_INT64));
  for (int layer : {0, 1, 2}) EXPECT_EQ(Layer(layer, 0, 3), (std::vector<double>{0, 0, 0, -4})) << layer;
  const std::pair<const char*, double> rest[] = {
      {"tile_map_explosion_redirect_src", -1}, {"tile_map_explosion_redirect_des", -1}, {"tile_map_cart", -1},
      {"tile_map_pipe", 0}, {"tile_map_ceiling", 0}, {"tile_map_free", 1}, {"tile_map_open_follow", 0}};
  for (auto [array, value] : rest) EXPECT_EQ(Cell(array, 0, 3).Num(), value) << array;
  // A column beyond the arena resets the last one.
  Script("tilesy_reset", {V(30), V(3)});
  EXPECT_EQ(Kind(1, 14, 3), 0);
  // Kinds set at once keep the reset values beside them.
  Script("tilesy_set", {V(6), V(6), V(TILE_CONVEYOR), V(TILE_SOFT), V(TILE_BOMB)});
  EXPECT_EQ(Layer(1, 6, 6), (std::vector<double>{2, 0, 0, -4}));
  EXPECT_EQ(Kind(0, 6, 6), 256);
  EXPECT_EQ(Kind(2, 6, 6), 512);
}

TEST_F(TilesTest, AHardResetPushesBombersOffAndDestroysTheItemAndTheBombFirst) {
  Arena(240, 208);
  const V bomb = NewAt(obj_bomb, 80, 80);
  Script("tilesy_set_layer2_ex", {V(5), V(5), V(TILE_BOMB), V(0), V(0), bomb});
  // A grounded bomber on the tile (just spawned, so not hurt) hops one tile
  // to the right; the reset is run by a gimmick.
  const V bomber = NewAt(obj_bomber, 80, 80, true);
  SetField(bomber, "gx", V(5.0));
  SetField(bomber, "gy", V(5.0));
  SetField(bomber, "can_ground", V(true));
  const V gimmick = NewAt(obj_item, 0, 0);
  Script("tilesy_hard_reset", {V(5), V(5)}, Self(gimmick));
  EXPECT_EQ(Field(bomber, "state").Num(), Script_FindByName("bmbr_state_air"));
  EXPECT_TRUE(static_cast<bool>(Field(bomber, "midair_1tile_hop")));
  EXPECT_GT(Field(bomber, "xs").Num(), 0);
  EXPECT_EQ(Field(bomber, "ys").Num(), 0);
  EXPECT_EQ(Field(bomber, "hp").Num(), 1);
  EXPECT_FALSE(Exists(bomb));
  EXPECT_EQ(Layer(2, 5, 5), (std::vector<double>{0, 0, 0, -4}));
  // An item already gone is skipped; the tile is reset all the same, and a
  // bomber that is not grounded there is not pushed.
  const V other = NewAt(obj_bomber, 96, 80);
  SetField(other, "can_ground", V(false));  // up in the air (a bomber starts grounded)
  const V item = NewAt(obj_item, 96, 80);
  Script("tilesy_set_layer2_ex", {V(6), V(5), V(TILE_ITEM), V(0), V(0), item});
  Builtin("instance_destroy", {item});
  Script("tilesy_set_layer1", {V(6), V(5), V(TILE_HARD)});
  Script("tilesy_hard_reset", {V(6), V(5)}, Self(gimmick));
  EXPECT_EQ(Kind(2, 6, 5), 0);
  EXPECT_EQ(Kind(1, 6, 5), 0);
  EXPECT_EQ(Field(other, "state").Num(), -1);
  EXPECT_TRUE(Reports().empty());
}

// --- the arena ------------------------------------------------------------------

TEST_F(TilesTest, TheArenaTakesTheRoomsSizeAFreeFrameAndARingOfWrapPassages) {
  SetGlobal("passage_wrap", Array({0, 0, 0, 0, 0, 1, 0}));
  SetGlobal("passage_dx", Array({9, 9, 9, 9, 9, 9}));
  const V checker = NewAt(obj_debug_passage_checker, 0, 0);
  SetField(checker, "passage_tile", Builtin("ds_list_create", {}));
  SetField(checker, "active", V(0.0));
  Arena(272, 240);
  const std::pair<const char*, double> sizes[] = {
      {"active_map_w", 17}, {"active_map_h", 15}, {"active_map_w_minus_1", 16}, {"active_map_h_minus_1", 14}};
  for (auto [name, value] : sizes) EXPECT_EQ(Global(name).Num(), value) << name;
  EXPECT_EQ(At(Global("passage_dx"), 1), -239);
  EXPECT_EQ(At(Global("passage_dx"), 3), 239);
  EXPECT_EQ(At(Global("passage_dy"), 0), -207);
  EXPECT_EQ(At(Global("passage_dy"), 2), 207);
  EXPECT_EQ(At(Global("passage_dx"), 5), 0);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(At(Global("passage_wrap"), p), 1);
  EXPECT_EQ(At(Global("passage_wrap"), 5), 1);  // stage passages keep their wrap flag
  EXPECT_EQ(Global("zone_push_adapt").Num(), 1);
  EXPECT_EQ(At(Global("zone_object"), 31), -4);
  // The ring: passage numbers by edge, the left and right columns last.
  const std::tuple<int, int, double> ring[] = {{0, 0, 3}, {16, 0, 1}, {0, 14, 3}, {16, 14, 1},
                                                {5, 0, 2}, {5, 14, 0}, {0, 5, 3}, {16, 5, 1}};
  for (auto [gx, gy, passage] : ring)
    EXPECT_EQ(Layer(1, gx, gy), (std::vector<double>{768, passage, -1, -1})) << gx << ", " << gy;
  EXPECT_EQ(Kind(1, 5, 5), 0);
  // Free: at least 4 tiles from every edge, columns 4 to 12 and rows 4 to 10.
  for (int gx = 0; gx < 17; ++gx)
    for (int gy = 0; gy < 15; ++gy)
      EXPECT_EQ(Cell("tile_map_free", gx, gy).Num(), gx >= 4 && gx <= 12 && gy >= 4 && gy <= 10 ? 1 : 0)
          << gx << ", " << gy;
  EXPECT_EQ(Cell("tile_online_block", 3, 3).Num(), -1);
  EXPECT_EQ(Cell("tile_online_block_object", 3, 3).Num(), -4);
  EXPECT_EQ(Cell("tile_map_zone_object", 3, 3).Num(), -4);
  // The debug checker lists the 60 ring tiles column by column.
  EXPECT_EQ(Field(checker, "active").Num(), 1);
  const V list = Field(checker, "passage_tile");
  ASSERT_EQ(Builtin("ds_list_size", {list}).Num(), 60);
  const V first = Builtin("ds_list_find_value", {list, V(0)}), second = Builtin("ds_list_find_value", {list, V(1)});
  const V last = Builtin("ds_list_find_value", {list, V(59)});
  EXPECT_EQ(std::make_pair(At(first, 0), At(first, 1)), std::make_pair(0.0, 0.0));
  EXPECT_EQ(std::make_pair(At(second, 0), At(second, 1)), std::make_pair(0.0, 1.0));
  EXPECT_EQ(std::make_pair(At(last, 0), At(last, 1)), std::make_pair(16.0, 14.0));
}

TEST_F(TilesTest, ABigRoomIsCappedAndARoomAnyWidthNarrowerThanNineHasNoFreeTile) {
  Arena(1000, 1000);
  EXPECT_EQ(Global("active_map_w").Num(), 56);
  EXPECT_EQ(Global("active_map_h").Num(), 48);
  EXPECT_EQ(Kind(1, 55, 47), TILE_WRAP);
  Arena(128, 240);
  EXPECT_EQ(Global("active_map_w").Num(), 8);
  for (int gx = 0; gx < 8; ++gx)
    for (int gy = 0; gy < 15; ++gy) EXPECT_EQ(Cell("tile_map_free", gx, gy).Num(), 0) << gx << ", " << gy;
}

double s_spriteWidth = 48, s_spriteHeight = 32;
void F_SpriteWidth(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, s_spriteWidth); }
void F_SpriteHeight(RValue* result, CInstance*, CInstance*, int, RValue*) { RValue_AssignReal(result, s_spriteHeight); }

TEST_F(TilesTest, PlatformsAndTheirMarkersGiveTheirTilesTheirZone) {
  standins::Enter("sprite_get_width", F_SpriteWidth, 1, false);
  standins::Enter("sprite_get_height", F_SpriteHeight, 1, false);
  const V marker = NewAt(obj_md_moving_platform, 32, 32);
  for (auto [name, value] : {std::pair{"gx", 2.0}, {"gy", 2.0}, {"zone", 5.0}}) SetField(marker, name, V(value));
  Builtin("variable_instance_set", {marker, V("image_xscale"), V(1.5)});
  const V platform = NewAt(obj_moving_platform, 160, 160);
  for (auto [name, value] : {std::pair{"gx", 10.0}, {"gy", 10.0}, {"zone", 6.0}}) SetField(platform, name, V(value));
  Arena(272, 240);
  // The marker: round(1.5 x 4) = 6 columns, 4 rows, from its tile.
  for (int gx = 1; gx <= 8; ++gx)
    for (int gy = 1; gy <= 6; ++gy)
      EXPECT_EQ(Cell("tile_map_zone", gx, gy).Num(), gx >= 2 && gx <= 7 && gy >= 2 && gy <= 5 ? 5 : 0)
          << gx << ", " << gy;
  // The platform: its 48 x 32 sprite covers 3 x 2 tiles.
  for (int gx = 9; gx <= 13; ++gx)
    for (int gy = 9; gy <= 12; ++gy) {
      const bool in = gx >= 10 && gx <= 12 && gy >= 10 && gy <= 11;
      EXPECT_EQ(Cell("tile_map_zone", gx, gy).Num(), in ? 6 : 0) << gx << ", " << gy;
      EXPECT_EQ(Cell("tile_map_zone_object", gx, gy).Num(), in ? Id(platform) : -4) << gx << ", " << gy;
    }
  EXPECT_EQ(At(Global("zone_object"), 6), Id(platform));
}

// --- soft blocks at spawns ----------------------------------------------------------

TEST_F(TilesTest, ASpawnTileLosesItsSoftBlockAndNothingElse) {
  Arena(240, 208);
  Script("tilesy_set_layer1_ex", {V(3), V(3), V(TILE_SOFT_44), V(12), V(-1), V(-4)});
  Script("tilesy_set_layer1_ex", {V(4), V(3), V(TILE_HARD), V(12), V(-1), V(-4)});
  Script("tilesy_spawn_clear", {V(3), V(3)});
  Script("tilesy_spawn_clear", {V(4), V(3)});
  EXPECT_EQ(Layer(1, 3, 3), (std::vector<double>{0, 12, -1, -4}));
  EXPECT_EQ(Layer(1, 4, 3), (std::vector<double>{1, 12, -1, -4}));
}

TEST_F(TilesTest, PreventingASoftBlockRemovesItsMarkerAndOnlyTheSoftCellOfTheDesignLayer) {
  Arena(240, 208);
  const V marker = NewAt(obj_md_soft_block, 48, 48);
  const V other = NewAt(obj_md_soft_block, 112, 48);
  const V layer = Builtin("layer_create", {V(0), V("SolidSoft")});
  const V map = Builtin("layer_tilemap_create", {layer, V(0), V(0), V(920), V(15), V(13)});
  for (auto [gx, value] : {std::pair{3, 2}, {4, 1}, {5, 3}}) Builtin("tilemap_set", {map, V(value), V(gx), V(3)});
  for (int gx : {3, 4, 5}) Script("tilesy_prevent_soft", {V(gx), V(3)});
  EXPECT_FALSE(Exists(marker));
  EXPECT_TRUE(Exists(other));
  EXPECT_EQ(Builtin("tilemap_get", {map, V(3), V(3)}).Num(), 0);
  EXPECT_EQ(Builtin("tilemap_get", {map, V(4), V(3)}).Num(), 1);
  EXPECT_EQ(Builtin("tilemap_get", {map, V(5), V(3)}).Num(), 3);
  // Without the layer and without a marker nothing happens.
  Builtin("layer_destroy", {layer});
  Script("tilesy_prevent_soft", {V(6), V(3)});
  EXPECT_TRUE(Exists(other));
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
