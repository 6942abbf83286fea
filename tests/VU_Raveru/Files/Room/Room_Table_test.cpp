#include "VU_Raveru/Files/Room/Room_Table.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "support/CompiledGame.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

RValue& LogCreate(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Calls().push_back("create " + std::to_string(self->i_id) + " " + std::to_string(self->i_objectIndex));
  return result;
}

RValue& LogInstanceCode(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Calls().push_back("instance code " + std::to_string(self->i_id));
  return result;
}

RValue& LogRoomCode(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Calls().push_back("room code");
  return result;
}

class RoomTableTest : public CompiledGameTest {
 protected:
  void SetUp() override {
    CompiledGameTest::SetUp();
    Calls().clear();
  }

  // obj_parent (Create), obj_child (inherits it); rm_first places three
  // instances and lists them in another creation order; rm_second has
  // views, gravity and (legacy) background and tile lists; slot 1 is empty.
  static std::vector<uint8_t> Game(bool legacy) {
    datafile::DataFileWriter w;
    int32_t create = AddFunction(w, "qtx_Object_obj_parent_Create_0", LogCreate);
    int32_t roomCode = AddFunction(w, "qtx_RoomCC_rm_first_Create", LogRoomCode);
    int32_t instanceCode = AddFunction(w, "qtx_RoomCC_rm_first_0_Create", LogInstanceCode);

    datafile::ObjectDesc parent{"obj_parent"};
    parent.events.push_back({0, 0, create});
    datafile::ObjectDesc child{"obj_child"};
    child.parent = 0;
    datafile::AddObjects(w, {parent, child});

    datafile::RoomDesc first{"rm_first"};
    first.caption = "First";
    first.creationCode = roomCode;
    datafile::PlacedInstanceDesc withCode{10, 20, 0, 100001};
    withCode.creationCode = instanceCode;
    first.instances.push_back(withCode);
    first.instances.push_back({30, 40, 1, 100002});
    datafile::PlacedInstanceDesc third{50, 60, 0, 100003};
    third.xscale = 2.0f;
    third.colour = 0x80123456u;
    first.instances.push_back(third);
    first.creationOrder = {100003, 100001, 100002};

    datafile::RoomDesc second{"rm_second"};
    second.width = 1024;
    second.speed = 60;
    second.persistent = true;
    second.viewsEnabled = true;
    second.clearDisplayBuffer = false;
    datafile::RoomViewDesc view;
    view.visible = true;
    view.x = 5;
    view.width = 320;
    view.followObject = 1;
    second.views.push_back(view);
    second.physicsWorld = true;
    second.gravityY = 9.8f;
    second.backgroundCount = legacy ? 1 : 0;
    second.tileCount = legacy ? 1 : 0;
    datafile::AddRooms(w, {first, std::nullopt, second});
    w.General().roomOrder = {0, 2};
    return w.Build();
  }

  // With legacy content the load reports errors, which end the game
  // before its first room.
  static bool Start(bool legacy = false) {
    EventDispatch_InstallHooks();
    return StartFromData(Game(legacy));
  }
};

TEST_F(RoomTableTest, FirstRoomCreatesItsInstancesInCreationOrderThenRunsItsCode) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_CurrentRoom, 0);
  // The child inherits the parent's Create; the file's creation order wins
  // over placement order; an instance's creation code runs right after its
  // Create event (bound although the game runs compiled code); the room's
  // creation code runs after them all.
  const std::vector<std::string> expected = {"create 100003 0", "create 100001 0", "instance code 100001",
                                             "create 100002 1", "room code"};
  EXPECT_EQ(Calls(), expected);

  CInstance* third = InstanceIdMap_Find(100003);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->x, 50.0f);
  EXPECT_EQ(third->image_xscale, 2.0f);
  EXPECT_EQ(third->image_blend, 0x123456u);
  EXPECT_FLOAT_EQ(third->image_alpha, 128.0f / 255.0f);
  EXPECT_TRUE(third->m_instFlags & INSTFLAG_CREATE_STARTED);
}

TEST_F(RoomTableTest, TheRoomChunkFillsTheTable) {
  ASSERT_TRUE(Start(true));
  EXPECT_EQ(Room_GetCount(), 3);
  EXPECT_EQ(Room_CountExisting(), 2);
  EXPECT_FALSE(Room_Exists(1));
  EXPECT_STREQ(Room_GetName(1), "<undefined>");
  EXPECT_STREQ(Room_GetName(2), "rm_second");
  EXPECT_EQ(Room_Find("rm_second"), 2);
  EXPECT_EQ(Room_Find("RM_SECOND"), -1);

  CRoom* first = Room_GetByIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->m_pCaption, "First");
  EXPECT_NE(first->m_pCode, nullptr);
  EXPECT_EQ(first->m_placedCount, 3);
  EXPECT_TRUE(Room_IsFirst(first));

  CRoom* second = Room_GetByIndex(2);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(Room_IsFirst(second));
  EXPECT_EQ(second->m_width, 1024);
  EXPECT_EQ(second->m_height, 480);
  EXPECT_EQ(second->m_speed, 60);
  EXPECT_TRUE(second->m_persistent);
  EXPECT_TRUE(second->m_viewsEnabled);
  EXPECT_FALSE(second->m_clearDisplayBuffer);
  EXPECT_EQ(second->m_pCode, nullptr);
  // Gravity is truncated to whole numbers.
  EXPECT_TRUE(second->m_physicsWorld);
  EXPECT_EQ(second->m_gravityX, 0);
  EXPECT_EQ(second->m_gravityY, 9);
  const RoomView& view = *second->m_pViews[0];
  EXPECT_TRUE(view.m_visible);
  EXPECT_EQ(view.m_x, 5.0f);
  EXPECT_EQ(view.m_width, 320.0f);
  EXPECT_EQ(view.m_followObject, 1);
  EXPECT_EQ(view.m_surface, -1);
  // Slots without a record keep the defaults.
  EXPECT_EQ(second->m_pViews[1]->m_borderX, 32);
  EXPECT_EQ(second->m_pViews[1]->m_speedX, -1);
  EXPECT_EQ(second->m_pViews[1]->m_portWidth, 640);

  // Legacy content is reported, loading goes on.
  int backgrounds = 0, tiles = 0;
  for (const std::string& r : Reports()) {
    backgrounds += r.find("Background found") != std::string::npos;
    tiles += r.find("Room tiles found") != std::string::npos;
  }
  EXPECT_EQ(backgrounds, 1);
  EXPECT_EQ(tiles, 1);
  EXPECT_EQ(Room_GetFirst(), 0);
  EXPECT_EQ(Room_GetLast(), 2);
}

// Every room index of the header's order must name a room of the file: the
// room start sizes its table of room copies by it.
TEST_F(RoomTableTest, ARoomOrderNamingNoRoomOfTheFileIsRefused) {
  for (uint32_t entry : {0x7FFFFFFFu, 0x7FFFFFF0u, static_cast<uint32_t>(-50), 1u, 3u}) {
    SCOPED_TRACE(entry);
    datafile::DataFileWriter w;
    datafile::AddRooms(w, {datafile::RoomDesc{"rm_check"}, std::nullopt, datafile::RoomDesc{"rm_other"}});
    w.General().roomOrder = {0, entry};
    Reports().clear();
    EXPECT_FALSE(StartFromData(w.Build()));
    EXPECT_FALSE(g_fGameRunning);
    EXPECT_EQ(FirstLoadError(),
              "Error attempting to load wad file: chunk GEN8 is corrupt (room order names a room the file does not have)\n");
  }
}

// A record whose values cannot be taken is refused: gravity is kept as
// whole numbers, names must end inside the file.
TEST_F(RoomTableTest, RoomRecordsOutOfRangeAreRefused) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>& bytes, uint32_t record);
    const char* what;
  };
  static const Case kCases[] = {
      {"gravity NaN", [](std::vector<uint8_t>& b, uint32_t r) { float v = NAN; memcpy(&b[r + 84], &v, 4); },
       "room gravity out of range"},
      {"gravity infinite", [](std::vector<uint8_t>& b, uint32_t r) { float v = -INFINITY; memcpy(&b[r + 80], &v, 4); },
       "room gravity out of range"},
      {"gravity past int32", [](std::vector<uint8_t>& b, uint32_t r) { float v = 3e9f; memcpy(&b[r + 84], &v, 4); },
       "room gravity out of range"},
      {"name past the end", [](std::vector<uint8_t>& b, uint32_t r) { uint32_t v = 0xFFFFFFF0u; memcpy(&b[r], &v, 4); },
       "room name outside the file"},
      {"caption past the end",
       [](std::vector<uint8_t>& b, uint32_t r) {
         uint32_t v = static_cast<uint32_t>(b.size());
         memcpy(&b[r + 4], &v, 4);
       },
       "room name outside the file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    datafile::DataFileWriter w;
    datafile::RoomDesc room{"rm_physics"};
    room.physicsWorld = true;
    datafile::AddRooms(w, {room});
    w.General().roomOrder = {0};
    datafile::FileLayout layout;
    std::vector<uint8_t> bytes = w.Build(layout);
    uint32_t record;
    memcpy(&record, &bytes[layout.Find(datafile::ChunkId("ROOM"))->dataOffset + 4], 4);
    c.damage(bytes, record);
    Reports().clear();
    EXPECT_FALSE(StartFromData(bytes));
    EXPECT_EQ(FirstLoadError(), std::string("Error attempting to load wad file: chunk ROOM is corrupt (") + c.what + ")\n");
  }
}

// Placed-instance records at odd offsets of the file: the room keeps
// aligned copies of its own.
TEST_F(RoomTableTest, PlacedRecordsAtOddOffsetsAreReadByteByByte) {
  datafile::DataFileWriter w;
  w.SetChunkAlignment(1);
  // A chunk of one byte that the reader passes over moves every later
  // chunk off the 4-byte grid.
  w.AddRawChunk(datafile::ChunkId("STAT"), {0});
  datafile::AddObjects(w, {datafile::ObjectDesc{"obj_a"}});
  datafile::RoomDesc room{"rm_odd"};
  datafile::PlacedInstanceDesc placed{-7, 9, 0, 100010};
  placed.xscale = 1.5f;
  placed.colour = 0x40ABCDEFu;
  placed.angle = 90.0f;
  room.instances = {placed, {3, 4, 0, 100011}};
  datafile::AddRooms(w, {room});
  w.General().roomOrder = {0};
  datafile::FileLayout layout;
  std::vector<uint8_t> bytes = w.Build(layout);
  ASSERT_NE(layout.Find(datafile::ChunkId("ROOM"))->dataOffset % 4, 0u);

  EventDispatch_InstallHooks();
  ASSERT_TRUE(StartFromData(bytes));
  CRoom* resource = Room_GetByIndex(0);
  ASSERT_EQ(resource->m_placedCount, 2);
  for (int64_t i = 0; i < resource->m_placedCount; ++i)
    EXPECT_EQ(reinterpret_cast<uintptr_t>(resource->m_ppPlaced[i]) % alignof(RoomInstanceRecord), 0u);
  EXPECT_EQ(resource->m_ppPlaced[0]->m_x, -7);
  EXPECT_EQ(resource->m_ppPlaced[1]->m_id, 100011);
  CInstance* first = InstanceIdMap_Find(100010);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, -7.0f);
  EXPECT_EQ(first->y, 9.0f);
  EXPECT_EQ(first->image_xscale, 1.5f);
  EXPECT_EQ(first->image_blend, 0xABCDEFu);
  EXPECT_EQ(first->image_angle, 90.0f);
  EXPECT_NE(InstanceIdMap_Find(100011), nullptr);
}

TEST_F(RoomTableTest, NeighboursFollowTheRoomOrder) {
  for (int32_t i : {1, 3, 4}) AddRoom(i, "rm");
  int32_t order[] = {3, 1, 4};
  Room_SetOrder(order, 3);
  EXPECT_EQ(Room_GetFirst(), 3);
  EXPECT_EQ(Room_GetLast(), 4);
  EXPECT_EQ(Room_GetNext(1), 4);
  EXPECT_EQ(Room_GetNext(4), -1);
  EXPECT_EQ(Room_GetPrevious(1), 3);
  EXPECT_EQ(Room_GetPrevious(3), -1);
  EXPECT_EQ(Room_GetNext(7), -1);
  std::vector<int32_t> ids;
  Room_CollectIndices(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(RoomTableTest, RoomsMadeAtRunTime) {
  for (int32_t i = 0; i < 12; ++i) AddRoom(i, ("rm_" + std::to_string(i)).c_str(), i == 2 ? 2 : 0);
  EXPECT_EQ(Room_Add(), 12);
  EXPECT_STREQ(Room_GetName(12), "__newroom12");
  EXPECT_EQ(Room_Find("__newroom12"), 12);
  EXPECT_EQ(Room_GetByIndex(12)->m_speed, 30);

  EXPECT_EQ(Room_Duplicate(40), -1);
  int32_t copy = Room_Duplicate(2);
  EXPECT_EQ(copy, 13);
  EXPECT_STREQ(Room_GetName(13), "__newroom13");
  CRoom* dup = Room_GetByIndex(13);
  ASSERT_EQ(dup->m_placedCount, 2);
  EXPECT_TRUE(dup->m_fRunTimeCopy);
  // Its own records: the source's are not shared.
  EXPECT_NE(dup->m_ppPlaced[0], Room_GetByIndex(2)->m_ppPlaced[0]);
  EXPECT_EQ(dup->m_ppPlaced[1]->m_id, 100001);

  EXPECT_FALSE(Room_Assign(40, 2));
  EXPECT_FALSE(Room_Assign(3, 40));
  Room_GetByIndex(2)->m_width = 900;
  EXPECT_TRUE(Room_Assign(3, 2));
  EXPECT_EQ(Room_GetByIndex(3)->m_width, 900);
  EXPECT_EQ(Room_GetByIndex(3)->m_placedCount, 2);
  EXPECT_STREQ(Room_GetName(3), "rm_3");
}

std::vector<int32_t> CreationOrder(const CRoom* room) {
  return std::vector<int32_t>(room->m_pCreationOrder, room->m_pCreationOrder + room->m_creationCount);
}

// Assigning with instances makes the source's placed instances in the
// assigned room (held there, outside the current room, until it is
// entered); the file's creation order goes with the first room only until
// the first room was assigned.
TEST_F(RoomTableTest, AssigningARoomMakesItsPlacedInstances) {
  ASSERT_TRUE(LoadFromData(Game(false)));
  ASSERT_FALSE(g_fFirstRoomAssigned);
  // Duplicating makes no instances; the first room's order is copied while
  // the first room has not been assigned.
  int32_t dup = Room_Duplicate(0);
  EXPECT_EQ(Room_GetByIndex(dup)->m_kept.m_count, 0);
  EXPECT_EQ(CreationOrder(Room_GetByIndex(dup)), (std::vector<int32_t>{100003, 100001, 100002}));
  EXPECT_FALSE(g_fFirstRoomAssigned);

  ASSERT_TRUE(Room_Assign(2, 0));
  CRoom* assigned = Room_GetByIndex(2);
  ASSERT_EQ(assigned->m_kept.m_count, 3);
  const CInstance* made[3] = {assigned->m_kept.m_pItems[0], assigned->m_kept.m_pItems[1],
                              assigned->m_kept.m_pItems[2]};
  EXPECT_EQ(made[0]->i_id, 100001);
  EXPECT_EQ(made[0]->x, 10.0f);
  EXPECT_EQ(made[0]->y, 20.0f);
  EXPECT_NE(made[0]->m_pCreationCode, nullptr);
  EXPECT_EQ(made[1]->i_id, 100002);
  EXPECT_EQ(made[1]->i_objectIndex, 1);
  EXPECT_EQ(made[2]->image_xscale, 2.0f);
  EXPECT_EQ(made[2]->image_blend, 0x123456u);
  for (const CInstance* i : made) {
    EXPECT_FALSE(i->m_instFlags & INSTFLAG_CREATE_STARTED);
    EXPECT_EQ(InstanceIdMap_Find(i->i_id), nullptr);  // not in the current room
  }
  EXPECT_EQ(CreationOrder(assigned), (std::vector<int32_t>{100003, 100001, 100002}));
  EXPECT_TRUE(g_fFirstRoomAssigned);  // the first room's record was assigned

  // Later the order is the placement order; the source's instances are
  // copied, each id once.
  int32_t fresh = Room_Add();
  ASSERT_TRUE(Room_Assign(fresh, 2));
  CRoom* again = Room_GetByIndex(fresh);
  EXPECT_EQ(CreationOrder(again), (std::vector<int32_t>{100001, 100002, 100003}));
  ASSERT_EQ(again->m_kept.m_count, 3);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(again->m_kept.m_pItems[k]->i_id, 100001 + k);
    EXPECT_NE(again->m_kept.m_pItems[k], assigned->m_kept.m_pItems[k]);
  }
  EXPECT_EQ(CreationOrder(Room_GetByIndex(Room_Duplicate(0))), std::vector<int32_t>{});
}

// Entering an assigned room makes each of its instances once, from what
// the room holds, and keeps what it holds for the next entry.
TEST_F(RoomTableTest, EnteringAnAssignedRoomCreatesItsInstancesOnce) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Room_Assign(2, 0));
  Calls().clear();
  New_Room = 2;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 2);
  const std::vector<std::string> expected = {"create 100001 0", "instance code 100001", "create 100002 1",
                                             "create 100003 0", "room code"};
  EXPECT_EQ(Calls(), expected);
  int32_t count = 0;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext) ++count;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Room_GetByIndex(2)->m_kept.m_count, 3);
  EXPECT_NE(InstanceIdMap_Find(100001), Room_GetByIndex(2)->m_kept.m_pItems[0]);
}

}  // namespace
