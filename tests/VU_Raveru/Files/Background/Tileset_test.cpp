#include "VU_Raveru/Files/Background/Tileset.h"

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "support/Game.h"
#include "support/SpriteFile.h"
#include "support/Values.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/SpriteChunks.h"

namespace {

using testvalues::Real;

class TilesetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    NullDraw_Clear();
  }
  void TearDown() override {
    GameData_Free();
    Function_Free();
    GameTest::TearDown();
  }
};

// A 66 x 34 image trimmed to 62 x 30 at (2, 3): four 16 x 16 tiles, three
// animation frames; an empty slot; an old record without tile fields.
datafile::SpriteData Fixture() {
  datafile::SpriteData d;
  d.entries = {datafile::TpeDesc{10, 20, 62, 30, 2, 3, 62, 30, 66, 34, 0}};
  datafile::TilesetDesc ground;
  ground.name = "ts_ground";
  ground.transparent = true;
  ground.entry = 0;
  ground.tileWidth = ground.tileHeight = 16;
  ground.tileSeparationX = ground.tileSeparationY = 2;
  ground.borderX = ground.borderY = 1;
  ground.columns = 4;
  ground.frameCount = 3;
  ground.tileCount = 4;
  ground.maskSprite = 7;
  ground.frameLength = 100000;
  ground.tileIds = {0, 0, 0, 1, 1, 0, 2, 5, 6, 3, 7, 0};
  datafile::TilesetDesc old;
  old.name = "ts_old";
  old.tileVersion = 1;
  d.tilesets = {ground, std::nullopt, old};
  return d;
}

double Member(const RValue& s, const char* name) {
  RValue* v = s.pObj->FindMember(name);
  EXPECT_NE(v, nullptr) << name;
  return v ? v->val : -999;
}

TEST_F(TilesetTest, TilesetsLoadWithTheirGridAndAnimatedTiles) {
  ASSERT_TRUE(LoadFromData(SpriteDataFile(Fixture())));
  ASSERT_EQ(Tileset_GetCount(), 3);
  EXPECT_FALSE(Tileset_Exists(1));
  EXPECT_STREQ(Tileset_GetName(1), "<undefined>");
  EXPECT_EQ(Tileset_FindByName("ts_old"), 2);
  const CTileset* g = Tileset_Get(0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetWidth(), 66);  // the entry's untrimmed size
  EXPECT_EQ(g->GetHeight(), 34);
  EXPECT_TRUE(g->transparent);
  EXPECT_EQ(g->maskSprite, 7);
  EXPECT_EQ(g->TileId(2, 1), 5u);
  EXPECT_EQ(g->TileId(4, 0), 0u);
  const CTileset* old = Tileset_Get(2);
  EXPECT_EQ(old->tileWidth, 0);
  EXPECT_EQ(old->frameCount, 0);
  EXPECT_EQ(old->maskSprite, -1);
  EXPECT_EQ(old->tileIds, nullptr);
  std::vector<int32_t> listed;
  Tileset_ListIndices(&listed);
  EXPECT_EQ(listed, (std::vector<int32_t>{0, 2}));

  Value info;
  CallBuiltin(&info.v, "tileset_get_info", {Real(0)});
  ASSERT_EQ(RValue_Kind(&info.v), VALUE_OBJECT);
  EXPECT_EQ(Member(info.v, "width"), 66);
  EXPECT_EQ(Member(info.v, "tile_horizontal_separator"), 2);
  EXPECT_EQ(Member(info.v, "tile_border_y"), 1);
  EXPECT_EQ(Member(info.v, "tile_count"), 4);
  EXPECT_EQ(Member(info.v, "frame_count"), 3);
  EXPECT_EQ(Member(info.v, "frame_length_ms"), 100);
  EXPECT_EQ(Member(info.v, "texture"), 0);
  // Tiles 0 (first id 0) and 1 (only itself) are not animated.
  RValue* frames = info.v.pObj->FindMember("frames");
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->pObj->FindMember("0"), nullptr);
  EXPECT_EQ(frames->pObj->FindMember("1"), nullptr);
  RValue* two = frames->pObj->FindMember("2");
  RValue* three = frames->pObj->FindMember("3");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(three, nullptr);
  ASSERT_EQ(two->pArr->m_length, 3);
  EXPECT_EQ(two->pArr->m_pItems[2].val, 6);
  ASSERT_EQ(three->pArr->m_length, 2);  // up to the first 0
  EXPECT_EQ(three->pArr->m_pItems[1].val, 7);

  Value none;
  CallBuiltin(&none.v, "tileset_get_info", {Real(1)});
  EXPECT_EQ(RValue_Kind(&none.v), VALUE_UNDEFINED);
  Value name;
  CallBuiltin(&name.v, "tileset_get_name", {Real(0)});
  EXPECT_STREQ(name.v.pStr->m_pText, "ts_ground");
  Value texture;
  CallBuiltin(&texture.v, "tileset_get_texture", {Real(0)});
  EXPECT_EQ(RValue_Kind(&texture.v), VALUE_PTR);
  EXPECT_EQ(texture.v.ptr, g->pageEntry);
  Value uvs;
  CallBuiltin(&uvs.v, "tileset_get_uvs", {Real(0)});
  ASSERT_EQ(uvs.v.pArr->m_length, 8);
  EXPECT_EQ(uvs.v.pArr->m_pItems[2].val, 1);

  Reports().clear();
  CallBuiltin(&uvs.v, "tileset_get_uvs", {Real(1)});
  CallBuiltin(&texture.v, "tileset_get_texture", {Real(7)});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "Trying to get texture from non-existing tileset.");

  EXPECT_TRUE(Tileset_Remove(2));
  EXPECT_FALSE(Tileset_Remove(2));
  EXPECT_EQ(Tileset_FindByName("ts_old"), -1);
}

// A tile drawn from the trimmed entry: the part left of and above the
// trimmed rectangle is cut and the anchor moves by what was cut.
TEST_F(TilesetTest, TilesDrawClippedToTheTrimmedImage) {
  ASSERT_TRUE(LoadFromData(SpriteDataFile(Fixture())));
  const CTileset* g = Tileset_Get(0);
  ASSERT_TRUE(g->DrawPart(0, 0, 16, 16, 100, 50, 1, 1, 0, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0.5f));
  int32_t count = 0, primitive = 0;
  const auto* v = reinterpret_cast<const NullVertex*>(NullDraw_LastBatch(&count, &primitive));
  ASSERT_EQ(count, 6);
  EXPECT_EQ(primitive, PR_TRIANGLELIST);
  EXPECT_FLOAT_EQ(v[0].x, 102);  // cut 2 pixels on the left
  EXPECT_FLOAT_EQ(v[0].y, 53);
  EXPECT_FLOAT_EQ(v[2].x, 116);  // 14 pixels of the part remain
  EXPECT_FLOAT_EQ(v[2].y, 66);
  EXPECT_FLOAT_EQ(v[0].u, 10);   // the page rectangle's corner
  EXPECT_EQ(v[0].colour >> 24, 128u);
  EXPECT_FALSE(Tileset_Get(2)->DrawPart(0, 0, 16, 16, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1));
}

TEST_F(TilesetTest, DamagedRecordsAreRefused) {
  struct Case {
    const char* name;
    uint32_t at;  // inside the first record; UINT32_MAX: the count
    int64_t value;
    const char* what;
  };
  const Case kCases[] = {
      {"count", UINT32_MAX, 0x40000000, "count past the end of the chunk"},
      {"name", 0, 0x7ffffff0, "tileset name outside the file"},
      {"entry", 16, 0x7ffffff1, "page entry outside the file"},
      {"tile count", 56, 0x10000000, "tile ids past the end of the chunk"},
      {"negative frames", 52, -1, "negative tile count"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    datafile::FileLayout layout;
    std::vector<uint8_t> bytes = SpriteDataFile(Fixture(), &layout);
    const uint32_t chunk = layout.Find(datafile::ChunkId("BGND"))->dataOffset;
    uint32_t record;
    memcpy(&record, &bytes[chunk + 4], 4);
    const uint32_t v = static_cast<uint32_t>(c.value);
    memcpy(&bytes[c.at == UINT32_MAX ? chunk : record + c.at], &v, 4);
    Reports().clear();
    EXPECT_FALSE(LoadFromData(bytes));
    EXPECT_EQ(FirstLoadError(), std::string("Error attempting to load wad file: chunk BGND is corrupt (") + c.what + ")\n");
    EXPECT_EQ(Tileset_GetCount(), 0);
  }
}

}  // namespace
