// The tilemap builtins, tile words and tile drawing; the tilemap tests of
// the collision queries.
#include <algorithm>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Function/Function_Layer.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "support/LayerGame.h"

namespace {

using testvalues::Real;
using testvalues::Ref;

class TilemapBuiltinsTest : public LayerGameTest {
 protected:
  // rm_main: layer "Tiles" at offset (8, 0) with its 4 x 3 tilemap of room
  // data; layer "Free" for maps made here; rm_unplayed with its own
  // tilemap. Tileset 0: 16 x 16 tiles, 4 columns, 10 tiles.
  bool StartMain() {
    datafile::RoomDesc main{"rm_main"};
    datafile::LayerDesc tiles;
    tiles.name = "Tiles";
    tiles.id = 1;
    tiles.type = 4;
    tiles.x = 8;
    tiles.tileset = 0;
    tiles.width = 4;
    tiles.height = 3;
    tiles.cells = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3};
    datafile::LayerDesc free;
    free.name = "Free";
    free.id = 2;
    free.type = 2;
    free.x = 8;
    main.layers = {tiles, free};
    datafile::RoomDesc unplayed{"rm_unplayed"};
    datafile::LayerDesc far = tiles;
    far.id = 3;
    far.cells = std::vector<uint32_t>(12, 6);
    unplayed.layers = {far};
    datafile::SpriteData sprites;
    sprites.entries = {datafile::TpeDesc{0, 0, 64, 48, 0, 0, 64, 48, 64, 48, 0}};
    datafile::TilesetDesc ts;
    ts.name = "ts_main";
    ts.entry = 0;
    ts.tileWidth = ts.tileHeight = 16;
    ts.columns = 4;
    ts.frameCount = 1;
    ts.tileCount = 10;
    for (uint32_t i = 0; i < 10; ++i) ts.tileIds.push_back(i);
    sprites.tilesets = {ts};
    return Start({main, unplayed}, sprites);
  }
  // A tilemap made on "Free": 4 x 4 cells at (32, 0).
  double NewMap(double width = 4, double height = 4, double tileset = 0) {
    return static_cast<double>(
        RefIndex("layer_tilemap_create", {Text("Free"), Real(32), Real(0), Real(tileset), Real(width), Real(height)},
                 REFTYPE_TILEMAP));
  }
  static RValue Map(double id) { return Ref(REFTYPE_TILEMAP, static_cast<int32_t>(id)); }
};

// --- tile words -------------------------------------------------------------------

TEST_F(TilemapBuiltinsTest, TileWordsArePackedAndTakenApart) {
  ASSERT_TRUE(StartMain());
  const double mirrored = Num("tile_set_mirror", {Real(5), Real(1)});
  const double word = Num("tile_set_flip", {Real(mirrored), Real(1)});
  EXPECT_EQ(word, 805306373);  // 0x30000005
  struct Read {
    const char* name;
    double word, result;
  };
  const std::vector<Read> reads = {
      {"tile_get_index", word, 5},      {"tile_get_mirror", word, 1},  {"tile_get_flip", word, 1},
      {"tile_get_rotate", word, 0},     {"tile_get_empty", word, 0},   {"tile_get_empty", 1073741824, 1},
      {"tile_get_index", 0x80000, 0},   {"tile_get_rotate", -1, 1},
  };
  for (const Read& r : reads) EXPECT_EQ(Num(r.name, {Real(r.word)}), r.result) << r.name << " " << r.word;
  struct Set {
    const char* name;
    double word, value, result;
  };
  const std::vector<Set> sets = {
      {"tile_set_rotate", 0x7FFFF, 1, 0x4007FFFF},
      {"tile_set_flip", 0x20000000, 0.5, 0},
      {"tile_set_flip", 0, 0.6, 0x20000000},
      // The index is or-ed in as given.
      {"tile_set_index", 0x10000007, 0x80000, 0x10080000},
      // Bit 31 set reads as a negative word.
      {"tile_set_mirror", 2147483648.0 + 5, 1, -1879048187},
  };
  for (const Set& s : sets)
    EXPECT_EQ(Num(s.name, {Real(s.word), Real(s.value)}), s.result) << s.name << " " << s.word;
  EXPECT_EQ(Num("tile_set_empty", {Real(0x4007FFFF)}), 1073741824);
  EXPECT_EQ(Num("tile_get_index", {}), -1);
  EXPECT_TRUE(Reported("tilemap_tile_get_index() - wrong number of arguments"));
}

// --- cells -------------------------------------------------------------------------

TEST_F(TilemapBuiltinsTest, CellsAreReadAndWrittenByCell) {
  ASSERT_TRUE(StartMain());
  const int64_t id = RefIndex("layer_tilemap_get_id", {Text("Tiles")}, REFTYPE_TILEMAP);
  ASSERT_GE(id, 0);
  const RValue map = Map(static_cast<double>(id));
  struct Cell {
    double x, y, word;
  };
  const std::vector<Cell> reads = {{0, 0, 1}, {3, 0, 4}, {0, 1, 5}, {3, 2, 3},
                                   {-1, 0, -1}, {4, 0, -1}, {0, 3, -1}, {0, -1, -1}};
  Reports().clear();
  for (const Cell& c : reads) EXPECT_EQ(Num("tilemap_get", {map, Real(c.x), Real(c.y)}), c.word) << c.x << "," << c.y;
  EXPECT_TRUE(Reports().empty());
  // Set: in range true, outside false; a word with bit 31 keeps it.
  EXPECT_EQ(Num("tilemap_set", {map, Real(9), Real(1), Real(1)}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(1), Real(1)}), 9);
  for (const Cell& c : std::vector<Cell>{{-1, 0, 0}, {4, 0, 0}, {0, 3, 0}})
    EXPECT_EQ(Num("tilemap_set", {map, Real(1), Real(c.x), Real(c.y)}), 0);
  EXPECT_EQ(Num("tilemap_set", {map, Real(2147483648.0 + 5), Real(0), Real(0)}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(0)}), 2147483648.0 + 5);
  // An index past the tileset is refused; masks decide what the index is.
  CatchWarnings();
  EXPECT_EQ(Num("tilemap_set", {map, Real(0x300), Real(2), Real(2)}), 0);
  EXPECT_TRUE(Reported("tilemap_set() - tile index outside tile set size\n"));
  Do("tilemap_set_mask", {map, Real(0x7FFFF0FF)});
  EXPECT_EQ(Num("tilemap_get_mask", {map}), 0x7FFFF0FF);
  EXPECT_EQ(Num("tilemap_set", {map, Real(0x300), Real(2), Real(2)}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(2), Real(2)}), 768);
  Do("tilemap_clear", {map, Real(2)});
  EXPECT_EQ(Num("tilemap_get", {map, Real(3), Real(2)}), 2);
}

// The element's x plus the layer's offset is the map's left edge; a column
// is the float product of the offset and the tile width's reciprocal.
TEST_F(TilemapBuiltinsTest, CellsAreReadAndWrittenByPixel) {
  ASSERT_TRUE(StartMain());
  const double id = NewMap();
  ASSERT_GE(id, 0);
  const RValue map = Map(id);
  for (int32_t x = 0; x < 4; ++x) Do("tilemap_set", {map, Real(x + 1), Real(x), Real(0)});
  struct Pixel {
    double x, word, column;
  };
  const std::vector<Pixel> pixels = {
      {40, 1, 0}, {55.99, 1, 0}, {56, 2, 1}, {103.99, 4, 3}, {39.9, -1, -1}, {104, -1, -1},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(Num("tilemap_get_at_pixel", {map, Real(p.x), Real(0)}), p.word) << p.x;
    EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {map, Real(p.x), Real(0)}), p.column) << p.x;
  }
  EXPECT_EQ(Num("tilemap_get_cell_y_at_pixel", {map, Real(40), Real(-0.5)}), -1);
  EXPECT_EQ(Num("tilemap_get_cell_y_at_pixel", {map, Real(40), Real(63.9)}), 3);
  EXPECT_EQ(Num("tilemap_set_at_pixel", {map, Real(7), Real(58), Real(20)}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(1), Real(1)}), 7);
  EXPECT_EQ(Num("tilemap_set_at_pixel", {map, Real(7), Real(20), Real(20)}), 0);
  // Without its tileset the at-pixel builtins report.
  Do("tilemap_tileset", {map, Real(5)});
  EXPECT_EQ(Num("tilemap_get_at_pixel", {map, Real(40), Real(0)}), -1);
  EXPECT_TRUE(Reported("tilemap_get_at_pixel() - could not find tileset for this map"));
  EXPECT_EQ(Num("tilemap_get_tile_width", {map}), -1);
  EXPECT_TRUE(Reported("tilemap_get_tile_width() - could not find tileset for this map"));
}

TEST_F(TilemapBuiltinsTest, SizesFieldsAndMasks) {
  ASSERT_TRUE(StartMain());
  const double id = NewMap(4, 3);
  const RValue map = Map(id);
  Do("tilemap_set", {map, Real(6), Real(0), Real(2)});
  Do("tilemap_set_height", {map, Real(5)});
  EXPECT_EQ(Num("tilemap_get_height", {map}), 5);
  EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(2)}), 6);
  EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(4)}), 0);
  Do("tilemap_set_width", {map, Real(0)});
  EXPECT_EQ(Num("tilemap_get_width", {map}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(2)}), 6);
  Do("tilemap_x", {map, Real(3.5)});
  EXPECT_EQ(Num("tilemap_get_x", {map}), 3.5);
  EXPECT_EQ(RefIndex("tilemap_get_tileset", {map}, REF_TYPE_TILESET), 0);
  EXPECT_EQ(Num("tilemap_get_tile_height", {map}), 16);
  EXPECT_EQ(Num("tilemap_get_frame", {map}), 0);
  EXPECT_EQ(Num("tilemap_get_global_mask", {}), 2147483647);
  Do("tilemap_set_global_mask", {Real(-1)});
  EXPECT_EQ(Num("tilemap_get_global_mask", {}), 4294967295.0);
}

// A map of width or height 0 (a negative size counts as 0) is empty, not
// corrupted: reads find no cell, writes warn.
TEST_F(TilemapBuiltinsTest, EmptyAndNegativeMapsHaveNoCells) {
  ASSERT_TRUE(StartMain());
  CatchWarnings();
  for (const auto& [w, h] : std::vector<std::pair<double, double>>{{0, 4}, {-3, -4}, {5, -1}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    Reports().clear();
    const double id = NewMap(w, h);
    ASSERT_GE(id, 0);
    const RValue map = Map(id);
    EXPECT_EQ(Num("tilemap_get_width", {map}) * Num("tilemap_get_height", {map}), 0);
    EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(0)}), -1);
    EXPECT_EQ(Num("tilemap_get_at_pixel", {map, Real(40), Real(0)}), -1);
    Do("tilemap_clear", {map, Real(1)});
    Do("draw_tilemap", {map, Real(0), Real(0)});
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Num("tilemap_set", {map, Real(1), Real(0), Real(0)}), 0);
    EXPECT_TRUE(Reported("tilemap_set() - tilemap is 0 by 0, not setting anything\n"));
  }
}

// Without a tileset a word is stored as given; drawing and the collision
// tests look its index up against the tileset they find later.
TEST_F(TilemapBuiltinsTest, AWordStoredWithoutATilesetIsReadSafelyOnceOneIsSet) {
  ASSERT_TRUE(StartMain());
  const double id = NewMap(2, 1, 9);
  const RValue map = Map(id);
  EXPECT_EQ(Num("tilemap_set", {map, Real(0x7FFFF), Real(0), Real(0)}), 1);
  EXPECT_EQ(Num("tilemap_get", {map, Real(0), Real(0)}), 0x7FFFF);
  Do("tilemap_tileset", {map, Real(0)});
  NullDraw_Clear();
  Do("draw_tilemap", {map, Real(0), Real(0)});
  EXPECT_EQ(NullDraw_VertexCount(), 0);
  EXPECT_EQ(RefIndex("collision_point", {Real(40), Real(1), map, Real(0), Real(0)}, REFTYPE_INSTANCE), -4);
}

TEST_F(TilemapBuiltinsTest, TilemapsAreFoundAndDestroyed) {
  ASSERT_TRUE(StartMain());
  CatchWarnings();
  // A layer whose element named like it is no tilemap: its last tilemap.
  const double first = NewMap();
  const double second = NewMap();
  Num("layer_sprite_create", {Text("Free"), Real(0), Real(0), Real(0)});
  EXPECT_EQ(RefIndex("layer_tilemap_get_id", {Text("Free")}, REFTYPE_TILEMAP), first);
  EXPECT_EQ(Num("layer_tilemap_exists", {Text("Free"), Real(second)}), 1);
  EXPECT_EQ(Num("layer_tilemap_exists", {Text("Tiles"), Real(second)}), 0);
  EXPECT_EQ(Num("layer_tilemap_exists", {Text("none"), Real(second)}), 0);
  EXPECT_TRUE(Reported("layer_tilemap_exists() - specified tilemap not found\n"));
  // Queued for removal, a tilemap is no tilemap to the cell builtins.
  Do("layer_tilemap_destroy", {Map(second)});
  EXPECT_EQ(Num("tilemap_get", {Map(second), Real(0), Real(0)}), -1);
  EXPECT_TRUE(Reported("tilemap_get() - couldn't find specified tilemap\n"));
  Run_ProcessDeferred();
  EXPECT_EQ(Layer_FindElementById(Room(), static_cast<int32_t>(second), nullptr), nullptr);
  EXPECT_EQ(RefIndex("layer_tilemap_create", {Text("none"), Real(0), Real(0), Real(0), Real(1), Real(1)},
                     REFTYPE_TILEMAP),
            -1);
  EXPECT_TRUE(Reported("layer_tilemap_create() - could not find specified layer in current room\n"));
}

// An unplayed room's tilemap, reached through the target room, is decoded
// into a copy of its own; writes change only that copy.
TEST_F(TilemapBuiltinsTest, AnUnplayedRoomsTilemapIsDecodedIntoItsOwnCells) {
  ASSERT_TRUE(StartMain());
  Do("layer_set_target_room", {Real(1)});
  const int64_t id = RefIndex("layer_tilemap_get_id", {Text("Tiles")}, REFTYPE_TILEMAP);
  ASSERT_GE(id, 0);
  const auto* e = static_cast<const TilemapElement*>(Layer_FindElementById(Room_GetByIndex(1), static_cast<int32_t>(id), nullptr));
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->m_fCoded);
  EXPECT_EQ(Num("tilemap_get", {Map(static_cast<double>(id)), Real(3), Real(2)}), 6);
  EXPECT_EQ(Num("tilemap_set", {Map(static_cast<double>(id)), Real(2), Real(3), Real(2)}), 1);
  EXPECT_EQ(Num("tilemap_get", {Map(static_cast<double>(id)), Real(3), Real(2)}), 2);
  Do("layer_reset_target_room", {});
  // The room started later copies the asset as it now stands.
  New_Room = 1;
  RunFrames(1);
  const int64_t running = RefIndex("layer_tilemap_get_id", {Text("Tiles")}, REFTYPE_TILEMAP);
  EXPECT_EQ(Num("tilemap_get", {Map(static_cast<double>(running)), Real(3), Real(2)}), 2);
}

// --- drawing -------------------------------------------------------------------------

TEST_F(TilemapBuiltinsTest, TilesAreDrawnWhereTheyAreAsked) {
  ASSERT_TRUE(StartMain());
  const double id = NewMap(2, 1);
  const RValue map = Map(id);
  Do("tilemap_set", {map, Real(3), Real(1), Real(0)});
  NullDraw_Clear();
  // At the given place, whatever the element's own position.
  Do("draw_tilemap", {map, Real(100), Real(200)});
  int32_t count = 0, type = 0;
  const auto* v = reinterpret_cast<const NullVertex*>(NullDraw_LastBatch(&count, &type));
  ASSERT_EQ(count, 6);
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f;
  for (int32_t i = 0; i < 6; ++i) {
    minX = std::min(minX, v[i].x);
    maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y);
  }
  EXPECT_EQ(minX, 116.0f);
  EXPECT_EQ(maxX, 132.0f);
  EXPECT_EQ(minY, 200.0f);
  // Tile 3 lies at column 3 of the tileset image.
  EXPECT_EQ(std::min({v[0].u, v[1].u, v[2].u}), 48.0f);
  // A mirrored tile stays inside its cell.
  NullDraw_Clear();
  Do("draw_tile", {Real(0), Real(0x10000003), Real(0), Real(50), Real(60)});
  v = reinterpret_cast<const NullVertex*>(NullDraw_LastBatch(&count, &type));
  ASSERT_EQ(count, 6);
  minX = 1e9f;
  maxX = -1e9f;
  for (int32_t i = 0; i < 6; ++i) {
    minX = std::min(minX, v[i].x);
    maxX = std::max(maxX, v[i].x);
  }
  EXPECT_EQ(minX, 50.0f);
  EXPECT_EQ(maxX, 66.0f);
  CatchWarnings();
  Do("draw_tile", {Real(0), Real(10), Real(0), Real(0), Real(0)});
  EXPECT_TRUE(Reported("draw_tile() - tile index outside tile set count\n"));
  Do("draw_tile", {Real(9), Real(1), Real(0), Real(0), Real(0)});
  EXPECT_TRUE(Reported("draw_tile() - couldn't find specified tilemap\n"));
}

// --- collisions -----------------------------------------------------------------------

class TilemapCollisionTest : public LayerGameTest {
 protected:
  // Tileset 0: 4 x 4 tiles in an 8 x 8 image, two columns; index 4 shows
  // tile 3, index 3 shows nothing. Its mask sprite 0: tile 1 solid in its
  // left half, tile 2 solid, tile 3 clear. Sprite 1: a solid 2 x 2 box.
  // A 4 x 1 map at the origin: tile 1, tile 1 mirrored, index 4, index 3.
  bool StartMap(int32_t separation = 0, std::vector<std::string> rows = {}) {
    datafile::SpriteData sprites;
    datafile::SpriteDesc tiles{"spr_tiles"};
    const int32_t width = separation == 0 ? 8 : 12;
    tiles.width = width;
    tiles.height = 8;
    tiles.bboxRight = width - 1;
    tiles.bboxBottom = 7;
    tiles.bboxMode = 1;
    if (rows.empty())
      rows = {"....##..", "....##..", "....##..", "....##..", "####....", "####....", "####....", "####...."};
    tiles.masks.push_back(datafile::PackMask(rows));
    datafile::SpriteDesc box{"spr_box"};
    box.width = box.height = 2;
    box.bboxRight = box.bboxBottom = 1;
    box.bboxMode = 1;
    box.masks.push_back(datafile::PackMask({"##", "##"}));
    sprites.entries = {datafile::TpeDesc{0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0}};
    box.frames = {0};
    sprites.sprites = {tiles, box};
    datafile::TilesetDesc ts;
    ts.name = "ts_small";
    ts.tileWidth = ts.tileHeight = 4;
    ts.tileSeparationX = ts.tileSeparationY = separation;
    ts.columns = 2;
    ts.frameCount = 1;
    ts.tileCount = 5;
    ts.tileIds = {0, 1, 2, 0, 3};
    ts.maskSprite = 0;
    sprites.tilesets = {ts};
    datafile::RoomDesc room{"rm"};
    room.instances = {{100, 100, 0, 100001}};
    datafile::LayerDesc layer;
    layer.name = "Tiles";
    layer.type = 4;
    layer.tileset = 0;
    layer.width = 4;
    layer.height = 1;
    layer.cells = {1, 1 | TILE_MIRROR, 4, 3};
    room.layers = {layer};
    datafile::ObjectDesc mover{"obj_mover"};
    mover.sprite = 1;
    if (!Start({room}, sprites, {mover})) return false;
    m_map = RefIndex("layer_tilemap_get_id", {Text("Tiles")}, REFTYPE_TILEMAP);
    return m_map >= 0;
  }
  RValue Map() const { return Ref(REFTYPE_TILEMAP, static_cast<int32_t>(m_map)); }
  bool Point(float x, float y) {
    return RefIndex("collision_point", {Real(x), Real(y), Map(), Real(1), Real(0)}, REFTYPE_TILEMAP) == m_map;
  }
  bool Rect(float x1, float y1, float x2, float y2, bool precise) {
    return RefIndex("collision_rectangle", {Real(x1), Real(y1), Real(x2), Real(y2), Map(), Real(precise), Real(0)},
                    REFTYPE_TILEMAP) == m_map;
  }
  bool Line(float x1, float y1, float x2, float y2, bool precise) {
    return RefIndex("collision_line", {Real(x1), Real(y1), Real(x2), Real(y2), Map(), Real(precise), Real(0)},
                    REFTYPE_TILEMAP) == m_map;
  }
  int64_t m_map = -1;
};

TEST_F(TilemapCollisionTest, PointsMeetTheMaskPixelsOfSolidTiles) {
  ASSERT_TRUE(StartMap());
  struct Case {
    float x, y;
    bool hit;
    const char* what;
  };
  const std::vector<Case> cases = {
      {1, 1, true, "tile 1, solid half"},
      {3, 1, false, "tile 1, clear half"},
      {5, 1, false, "mirrored: the clear half on the left"},
      {7, 1, true, "mirrored: the solid half on the right"},
      {9, 1, false, "index 4: tile 3's clear mask"},
      {13, 1, false, "index 3: no tile at this frame"},
      {16, 1, false, "the right edge is outside"},
      {-0.5f, 1, false, "left of the map"},
  };
  for (const Case& c : cases) EXPECT_EQ(Point(c.x, c.y), c.hit) << c.what;
}

TEST_F(TilemapCollisionTest, ShapesMeetSolidTilesAndTheirPixelsWhenPrecise) {
  ASSERT_TRUE(StartMap());
  // Index 4 is a solid tile whose pixels are clear.
  EXPECT_TRUE(Rect(9, 1, 10, 2, false));
  EXPECT_FALSE(Rect(9, 1, 10, 2, true));
  EXPECT_FALSE(Rect(12.5f, 0, 15, 3, false));
  // Touching a cell's edge includes the cell.
  EXPECT_TRUE(Rect(-3, 1, 0, 2, false));
  EXPECT_TRUE(RefIndex("collision_circle", {Real(1), Real(1), Real(0.9), Map(), Real(1), Real(0)}, REFTYPE_TILEMAP) ==
              m_map);
  // Segments: the same both ways; the precise test sees the mirrored tile's
  // clear half.
  EXPECT_TRUE(Line(0.5f, 1, 3.5f, 1, true));
  EXPECT_TRUE(Line(3.5f, 1, 0.5f, 1, true));
  EXPECT_FALSE(Line(2.5f, 1, 5.5f, 1, true));
  EXPECT_TRUE(Line(2.5f, 1, 5.5f, 1, false));
  // The masks hide tiles from collisions without changing the cells.
  Do("tilemap_set_global_mask", {Real(0)});
  EXPECT_FALSE(Point(1, 1));
  EXPECT_FALSE(Rect(0, 0, 16, 4, false));
  Do("tilemap_set_global_mask", {Real(0x7FFFFFFF)});
  Do("tilemap_set_mask", {Map(), Real(0x7FFFFFFE)});
  EXPECT_FALSE(Point(1, 1));
  EXPECT_EQ(Num("tilemap_get", {Map(), Real(0), Real(0)}), 1);
}

TEST_F(TilemapCollisionTest, PlacementLeavesTheInstanceAsItWas) {
  ASSERT_TRUE(StartMap());
  CInstance* mover = InstanceIdMap_Find(100001);
  ASSERT_NE(mover, nullptr);
  mover->ComputeBoundingBox(true);
  const InstanceBBox box = mover->m_bbox;
  const uint32_t flags = mover->m_instFlags;
  auto meets = [&](float x, float y) {
    Value r;
    CallBuiltin(&r.v, "place_meeting", {Real(x), Real(y), Map()}, mover);
    return RValue_ToBool(&r.v);
  };
  EXPECT_TRUE(meets(6, 1));   // the mirrored tile's solid half
  EXPECT_FALSE(meets(2, 1));  // tile 1's clear half
  EXPECT_FALSE(meets(40, 1));
  EXPECT_EQ(mover->x, 100.0f);
  EXPECT_EQ(mover->y, 100.0f);
  EXPECT_EQ(mover->m_bbox.left, box.left);
  EXPECT_EQ(mover->m_bbox.bottom, box.bottom);
  EXPECT_EQ(mover->m_instFlags, flags);
}

// With a separation the tile's pixels start at column x (width +
// separation): a point near a cell's right edge samples the tile's last
// column, not a pixel of the gap or of the tile before.
TEST_F(TilemapCollisionTest, APointIsSampledInsideTheTileWithASeparation) {
  // Tile 1 at x 6..9 of a 12-wide image: only its last column is solid.
  ASSERT_TRUE(StartMap(2, {".........#..", ".........#..", ".........#..", ".........#..", "............",
                           "............", "............", "............"}));
  EXPECT_TRUE(Point(3.99f, 0.5f));
  EXPECT_FALSE(Point(2.5f, 0.5f));
}

}  // namespace
