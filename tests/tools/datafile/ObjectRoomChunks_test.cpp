#include "tools/datafile/ObjectRoomChunks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/datafile/DataFileWriter.h"

namespace {

using datafile::ChunkId;
using datafile::FileLayout;

struct Image {
  std::vector<uint8_t> bytes;
  FileLayout layout;
  uint32_t U32(uint32_t at) const { return datafile::LoadU32(&bytes.at(at)); }
  int32_t I32(uint32_t at) const { return static_cast<int32_t>(U32(at)); }
  float F32(uint32_t at) const {
    uint32_t bits = U32(at);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  std::string Text(uint32_t at) const { return reinterpret_cast<const char*>(&bytes.at(at)); }
  uint32_t Chunk(const char (&id)[5]) const {
    const FileLayout::Placed* placed = layout.Find(ChunkId(id));
    return placed ? placed->dataOffset : 0;
  }
};

Image BuildObjects(uint8_t version) {
  datafile::DataFileWriter w;
  w.General().version = version;
  datafile::ObjectDesc wall{"obj_wall"};
  wall.sprite = 5;
  wall.solid = true;
  wall.depth = -3;
  wall.parent = 7;
  wall.points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
  wall.events.push_back({3, 1, 12});                   // begin step
  wall.events.push_back({7, 10, -1});                  // user event without code
  wall.events.push_back({0, 0, 4, /*withAction=*/false});
  datafile::AddObjects(w, {std::nullopt, wall});
  Image image;
  image.bytes = w.Build(image.layout);
  return image;
}

TEST(ObjectChunkWriter, RecordFieldsAndEventListsSitWhereTheLoaderReadsThem) {
  Image img = BuildObjects(17);
  uint32_t body = img.Chunk("OBJT");
  ASSERT_NE(body, 0u);
  EXPECT_EQ(img.U32(body), 2u);
  EXPECT_EQ(img.U32(body + 4), 0u);  // empty slot
  uint32_t rec = img.U32(body + 8);
  EXPECT_EQ(img.Text(img.U32(rec)), "obj_wall");
  EXPECT_EQ(img.I32(rec + 4), 5);
  EXPECT_EQ(img.I32(rec + 8), 1);   // visible
  EXPECT_EQ(img.I32(rec + 16), 1);  // solid
  EXPECT_EQ(img.I32(rec + 20), -3);
  EXPECT_EQ(img.I32(rec + 28), 7);
  EXPECT_EQ(img.I32(rec + 32), -1);
  EXPECT_EQ(img.I32(rec + 68), 2);  // point count
  EXPECT_FLOAT_EQ(img.F32(rec + 72), 0.2f);  // friction
  EXPECT_EQ(img.I32(rec + 76), 1);           // awake
  EXPECT_FLOAT_EQ(img.F32(rec + 84), 1.0f);
  EXPECT_FLOAT_EQ(img.F32(rec + 96), 4.0f);

  uint32_t events = rec + 84 + 16;
  ASSERT_EQ(img.I32(events), 15);
  // Type 3 holds the step event: number 1, one action with code 12.
  uint32_t step = img.U32(events + 4 + 4 * 3);
  ASSERT_EQ(img.I32(step), 1);
  uint32_t event = img.U32(step + 4);
  EXPECT_EQ(img.I32(event), 1);
  ASSERT_EQ(img.I32(event + 4), 1);
  EXPECT_EQ(img.I32(img.U32(event + 8) + 32), 12);
  // Type 7: a user event whose action names no code.
  uint32_t other = img.U32(events + 4 + 4 * 7);
  uint32_t user = img.U32(other + 4);
  EXPECT_EQ(img.I32(user), 10);
  EXPECT_EQ(img.I32(img.U32(user + 8) + 32), -1);
  // Type 0: an event with no action at all.
  uint32_t create = img.U32(events + 4);
  EXPECT_EQ(img.I32(img.U32(create + 4) + 4), 0);
  // Types without events hold empty lists.
  EXPECT_EQ(img.I32(img.U32(events + 4 + 4 * 8)), 0);
}

TEST(ObjectChunkWriter, OlderVersionsWriteTheirPhysicsLayout) {
  // Below 6: no physics block, the event list follows the mask.
  Image old = BuildObjects(5);
  uint32_t rec = old.U32(old.Chunk("OBJT") + 8);
  EXPECT_EQ(old.I32(rec + 36), 15);
  // 6 to 8: the points follow the count at 72.
  Image mid = BuildObjects(8);
  rec = mid.U32(mid.Chunk("OBJT") + 8);
  EXPECT_EQ(mid.I32(rec + 68), 2);
  EXPECT_FLOAT_EQ(mid.F32(rec + 72), 1.0f);
  EXPECT_EQ(mid.I32(rec + 72 + 16), 15);
}

TEST(RoomChunkWriter, RecordViewsInstancesAndCreationOrder) {
  datafile::DataFileWriter w;
  datafile::RoomDesc room{"rm_main"};
  room.width = 800;
  room.speed = 60;
  room.creationCode = 9;
  room.viewsEnabled = true;
  room.clearDisplayBuffer = false;
  datafile::RoomViewDesc view;
  view.visible = true;
  view.portWidth = 320;
  view.followObject = 2;
  room.views.push_back(view);
  datafile::PlacedInstanceDesc placed{16, 32, 1, 100005, 3};
  placed.angle = 90.0f;
  placed.preCreateCode = 4;
  room.instances.push_back(placed);
  room.creationOrder = {100005};
  room.gravityY = 9.8f;
  datafile::AddRooms(w, {room});
  Image img;
  img.bytes = w.Build(img.layout);
  // The header's last instance id covers the placed ids.
  EXPECT_EQ(img.U32(img.Chunk("GEN8") + 12), 100005u);

  uint32_t body = img.Chunk("ROOM");
  ASSERT_EQ(img.U32(body), 1u);
  uint32_t rec = img.U32(body + 4);
  EXPECT_EQ(img.Text(img.U32(rec)), "rm_main");
  EXPECT_EQ(img.U32(rec + 4), 0u);  // no caption
  EXPECT_EQ(img.I32(rec + 8), 800);
  EXPECT_EQ(img.I32(rec + 16), 60);
  EXPECT_EQ(img.I32(rec + 32), 9);
  EXPECT_EQ(img.U32(rec + 36) & 0xffff, 1u | 4u);
  EXPECT_EQ(img.U32(rec + 36) >> 16, 4u);  // room format
  EXPECT_EQ(img.I32(img.U32(rec + 40)), 0);  // no backgrounds
  EXPECT_FLOAT_EQ(img.F32(rec + 84), 9.8f);

  uint32_t views = img.U32(rec + 44);
  ASSERT_EQ(img.I32(views), 1);
  uint32_t v = img.U32(views + 4);
  EXPECT_EQ(img.I32(v), 1);
  EXPECT_EQ(img.I32(v + 28), 320);
  EXPECT_EQ(img.I32(v + 52), 2);

  uint32_t instances = img.U32(rec + 48);
  ASSERT_EQ(img.I32(instances), 1);
  uint32_t p = img.U32(instances + 4);
  EXPECT_EQ(img.I32(p + 0), 16);
  EXPECT_EQ(img.I32(p + 8), 1);
  EXPECT_EQ(img.I32(p + 12), 100005);
  EXPECT_EQ(img.I32(p + 16), 3);
  EXPECT_FLOAT_EQ(img.F32(p + 20), 1.0f);
  EXPECT_EQ(img.U32(p + 36), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(img.F32(p + 40), 90.0f);
  EXPECT_EQ(img.I32(p + 44), 4);

  uint32_t order = img.U32(rec + 56);
  ASSERT_EQ(img.I32(order), 1);
  EXPECT_EQ(img.I32(order + 4), 100005);
}

}  // namespace
