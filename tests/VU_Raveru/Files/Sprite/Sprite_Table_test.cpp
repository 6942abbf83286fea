#include "VU_Raveru/Files/Sprite/Sprite_Table.h"

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Sprite/Sprite.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "support/Game.h"
#include "support/SpriteFile.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/SpriteChunks.h"

namespace {

using datafile::SpriteDesc;

class SpriteTableTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Sprite_Init();
  }
  void TearDown() override {
    GameData_Free();
    GameTest::TearDown();
  }
};

datafile::TpeDesc Entry(int16_t x, int16_t w, int16_t h, int16_t page) {
  return datafile::TpeDesc{x, 0, w, h, 1, 2, w, h, static_cast<int16_t>(w + 2), static_cast<int16_t>(h + 4), page};
}

// Six slots in every record layout: a nine-slice bitmap sprite with a mask
// per frame, an empty slot, a plain record sharing one mask, a counted plain
// record without masks, an extended record of version 1 and a skeleton.
datafile::SpriteData Fixture() {
  datafile::SpriteData d;
  d.entries = {Entry(0, 12, 12, 0), Entry(16, 12, 12, 0), Entry(32, 4, 4, 1), Entry(40, 8, 8, 1)};

  SpriteDesc player;
  player.name = "spr_player";
  player.width = 16;
  player.height = 16;
  player.bboxLeft = 2;
  player.bboxTop = 3;
  player.bboxRight = 11;  // 10 x 2 box
  player.bboxBottom = 4;
  player.xoffset = 8;
  player.yoffset = 8;
  player.frameSpeed = 12.5f;
  player.frameType = 1;
  player.frames = {0, 1};
  player.masks = {datafile::PackMask({"#........#", ".........."}), datafile::PackMask({"..........", ".#........"})};
  player.nineSlice = datafile::NineSliceDesc{3, 4, 5, 6, true, {0, 1, 2, 3, 4}};

  SpriteDesc plain;
  plain.name = "spr_plain";
  plain.layout = SpriteDesc::Layout::kPlain;
  plain.width = 4;
  plain.height = 4;
  plain.bboxRight = 3;
  plain.bboxBottom = 3;
  plain.frames = {2, 2, -1};
  plain.masks = {datafile::PackMask({"#...", ".#..", "..#.", "...#"})};

  SpriteDesc counted;
  counted.name = "spr_counted";
  counted.layout = SpriteDesc::Layout::kPlainCounted;
  counted.frames = {3, 3, 3, 3};
  counted.transparent = false;
  counted.collisionKind = 0;

  SpriteDesc v1;
  v1.name = "spr_v1";
  v1.version = 1;
  v1.frames = {0};
  v1.bboxMode = 2;

  SpriteDesc skeleton;
  skeleton.name = "spr_skeleton";
  skeleton.type = 2;
  skeleton.frames = {2, 3};
  skeleton.typeData = std::vector<uint8_t>(16, 0);  // block version 0 and its lengths

  d.sprites = {player, std::nullopt, plain, counted, v1, skeleton};
  return d;
}

bool Bit(const uint8_t* mask, int32_t stride, int32_t column, int32_t row) {
  return (mask[row * stride + column / 8] & (0x80 >> (column % 8))) != 0;
}

TEST_F(SpriteTableTest, SpritesLoadFromEveryRecordLayout) {
  ASSERT_TRUE(LoadFromData(SpriteDataFile(Fixture())));
  ASSERT_EQ(Sprite_GetCount(), 6);
  EXPECT_FALSE(Sprite_Exists(1));
  EXPECT_STREQ(Sprite_GetName(1), "<undefined>");
  EXPECT_STREQ(Sprite_GetName(9), "<undefined>");
  EXPECT_EQ(Sprite_Find("spr_plain"), 2);
  EXPECT_EQ(Sprite_Find("spr_missing"), -1);

  const CSprite* p = Sprite_Get(0);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->name, "spr_player");
  EXPECT_EQ(p->index, 0);
  EXPECT_TRUE(p->from_data_file);
  EXPECT_EQ(p->width, 16);
  EXPECT_EQ(p->xoffset, 8);
  EXPECT_EQ(p->yoffset, 8);
  EXPECT_FLOAT_EQ(p->bbox_left, 2);
  EXPECT_FLOAT_EQ(p->bbox_top, 3);
  EXPECT_FLOAT_EQ(p->bbox_right, 11);
  EXPECT_FLOAT_EQ(p->bbox_bottom, 4);
  EXPECT_FLOAT_EQ(p->frame_speed, 12.5f);
  EXPECT_EQ(p->frame_type, 1);
  EXPECT_EQ(p->cull_radius, 12);  // ceil(sqrt(128))
  ASSERT_EQ(p->num_subimages, 2);
  // Frames read their entries in place; frame -1 wraps to the last.
  const TPE* e = p->GetFrameEntry(-1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 16);
  EXPECT_EQ(e->original_height, 16);
  EXPECT_EQ(e->x_offset, 1);
  // One mask per frame, 10 x 2 pixels in rows of 2 bytes.
  EXPECT_TRUE(p->per_frame_masks);
  EXPECT_EQ(p->MaskRowBytes(), 2);
  EXPECT_EQ(p->MaskRows(), 2);
  const uint8_t* m0 = p->GetCollisionMask(0);
  const uint8_t* m1 = p->GetCollisionMask(3);
  ASSERT_NE(m0, nullptr);
  ASSERT_EQ(m1, m0 + 4);
  EXPECT_TRUE(Bit(m0, 2, 9, 0));  // bbox_left + 9 is bit 6 of byte 1
  EXPECT_EQ(m0[1], 0x40);
  EXPECT_TRUE(Bit(m1, 2, 1, 1));
  EXPECT_TRUE(p->MaskPixelSet(11, 3, m0, 1, 1, false));   // on bbox_right
  EXPECT_FALSE(p->MaskPixelSet(12, 3, m0, 1, 1, false));  // one pixel further
  ASSERT_NE(p->nine_slice, nullptr);
  EXPECT_EQ(p->nine_slice->left, 3);
  EXPECT_EQ(p->nine_slice->bottom, 6);
  EXPECT_TRUE(p->nine_slice->enabled);
  EXPECT_EQ(p->nine_slice->tilemode[4], 4);

  // One mask for three frames is shared; a zero entry offset is a null frame.
  const CSprite* plain = Sprite_Get(2);
  EXPECT_EQ(plain->num_subimages, 3);
  EXPECT_FALSE(plain->per_frame_masks);
  EXPECT_EQ(plain->GetCollisionMask(2), plain->GetCollisionMask(0));
  EXPECT_EQ(plain->GetFrameEntry(2), nullptr);
  EXPECT_EQ(plain->nine_slice, nullptr);

  // A marker of 0 reads the frame count from the next word; without masks
  // per_frame_masks keeps its value.
  const CSprite* counted = Sprite_Get(3);
  EXPECT_EQ(counted->num_subimages, 4);
  EXPECT_EQ(counted->GetCollisionMask(0), nullptr);
  EXPECT_TRUE(counted->per_frame_masks);
  EXPECT_FALSE(counted->transparent);
  EXPECT_EQ(counted->collision_kind, 0);

  // Version 1 has neither sequence nor nine-slice words: its frames start at +76.
  const CSprite* v1 = Sprite_Get(4);
  EXPECT_EQ(v1->num_subimages, 1);
  EXPECT_EQ(v1->GetFrameEntry(0)->w, 12);
  EXPECT_EQ(v1->bbox_mode, 2);

  // A skeleton's entries are atlas pages: frames past them have none.
  const CSprite* sk = Sprite_Get(5);
  EXPECT_EQ(sk->type, SPRITE_TYPE_SKELETON);
  EXPECT_EQ(sk->num_subimages, SPRITE_SKELETON_FRAMES);
  EXPECT_EQ(sk->GetFrameEntry(1)->x, 40);
  EXPECT_EQ(sk->GetFrameEntry(2), nullptr);
}

TEST_F(SpriteTableTest, NewAndDeletedSpritesKeepTheirSlots) {
  ASSERT_TRUE(LoadFromData(SpriteDataFile(Fixture())));
  const int32_t fresh = Sprite_New(nullptr);
  EXPECT_EQ(fresh, 6);
  EXPECT_STREQ(Sprite_GetName(fresh), "__newsprite6");
  EXPECT_EQ(Sprite_Find("__newsprite6"), 6);
  const CSprite* s = Sprite_Get(fresh);
  EXPECT_EQ(s->width, 1);
  EXPECT_EQ(s->height, 1);
  EXPECT_EQ(s->num_subimages, 0);
  EXPECT_EQ(s->type, SPRITE_TYPE_BITMAP);
  EXPECT_EQ(s->collision_kind, 1);
  EXPECT_TRUE(s->transparent);
  EXPECT_TRUE(s->preload);

  // A second sprite of the same name is found until it is deleted; then the
  // first is found again.
  EXPECT_EQ(Sprite_New("spr_plain"), 7);
  EXPECT_EQ(Sprite_Find("spr_plain"), 7);
  EXPECT_TRUE(Sprite_Delete(7));
  EXPECT_EQ(Sprite_Find("spr_plain"), 2);
  EXPECT_TRUE(Sprite_Delete(2));
  EXPECT_FALSE(Sprite_Delete(2));
  EXPECT_EQ(Sprite_Find("spr_plain"), -1);
  EXPECT_EQ(Sprite_New("spr_x"), 8);
  EXPECT_FALSE(Sprite_Exists(2));

  int32_t index = -1;
  int32_t* record = Sprite_CreateForExtension(&index, 1, 2, 3, 4);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(record[0], 9);
  EXPECT_EQ(record[1], 3);
  EXPECT_EQ(record[2], 1);
  EXPECT_EQ(record[3], 2);
  EXPECT_EQ(record[4], 4);
  MemoryManager::Free(record);
  std::vector<int32_t> listed;
  Sprite_ListIndices(&listed);
  EXPECT_EQ(listed, (std::vector<int32_t>{0, 3, 4, 5, 6, 8, 9}));
}

// Every count and offset of a record is checked against the chunk (and the
// texts and page entries against the file) before it is used.
TEST_F(SpriteTableTest, DamagedRecordsAreRefused) {
  struct Case {
    const char* name;
    uint32_t at;  // offset inside the first record; -4: the slot count
    int64_t value;
    const char* what;
  };
  // Record 0 (extended, version 3): frames count at +84, then two entries,
  // the mask count at +96, the masks and the nine-slice block.
  const Case kCases[] = {
      {"slot count", UINT32_MAX, 0x40000000, "count past the end of the chunk"},
      {"record offset", UINT32_MAX - 1, 0x7ffffff0, "sprite record outside the chunk"},
      {"name", 0, 0x7ffffff0, "sprite name outside the file"},
      {"frame count", 84, 0x10000000, "page entry list past the end of the chunk"},
      {"negative frame count", 84, -2, "page entry list past the end of the chunk"},
      {"entry past the file", 88, 0x7ffffff0, "page entry outside the file"},
      {"entry at an odd offset", 88, 1, "page entry outside the file"},
      {"mask count", 96, 0x7fffffff, "masks past the end of the chunk"},
      {"huge box", 16, 0x7ffffff0, "masks past the end of the chunk"},
      {"nine-slice block", 80, 0x7ffffff0, "nine-slice block outside the chunk"},
      {"sequence block", 76, 4, "sequence block outside the chunk"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    datafile::FileLayout layout;
    std::vector<uint8_t> bytes = SpriteDataFile(Fixture(), &layout);
    const uint32_t chunk = layout.Find(datafile::ChunkId("SPRT"))->dataOffset;
    uint32_t record;
    memcpy(&record, &bytes[chunk + 4], 4);
    uint32_t where = c.at == UINT32_MAX ? chunk : c.at == UINT32_MAX - 1 ? chunk + 4 : record + c.at;
    const uint32_t v = static_cast<uint32_t>(c.value);
    memcpy(&bytes[where], &v, 4);
    Reports().clear();
    EXPECT_FALSE(LoadFromData(bytes));
    EXPECT_EQ(FirstLoadError(), std::string("Error attempting to load wad file: chunk SPRT is corrupt (") + c.what + ")\n");
    EXPECT_EQ(Sprite_GetCount(), 0);
  }
}

}  // namespace
