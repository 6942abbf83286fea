#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Collision_Trees.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Win32/Window.h"
#include "VU_Raveru/Files/Room/Room_Layer.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "support/Game.h"
#include "tests/VU_Raveru/Files/Object/Collision_Sprites.h"

namespace {

class RoomDriverTest : public GameTest {};

TEST_F(RoomDriverTest, StartingTheGameEntersTheFirstRoomAndAnnouncesTheLoop) {
  AddRoom(3, "rm_late", 1, 100050);
  AddRoom(1, "rm_first", 2);
  int32_t order[] = {1, 3};
  Room_SetOrder(order, 2);
  testing::internal::CaptureStdout();
  StartGame();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("About to startroom\n"), std::string::npos);
  EXPECT_NE(out.find("**********************************.\nEntering main loop.\n**********************************.\n"),
            std::string::npos);
  EXPECT_TRUE(g_fGameRunning);
  EXPECT_EQ(g_CurrentRoom, 1);
  EXPECT_TRUE(g_fRoomStarted);
  // Per instance pre-create then create; then game start, then room start.
  const std::vector<std::string> expected = {"StartRoom", "PreCreate", "Create",    "PreCreate",
                                             "Create",    "GameStart", "RoomStart"};
  EXPECT_EQ(Log(), expected);
  CInstance* inst = InstanceIdMap_Find(100001);
  ASSERT_NE(inst, nullptr);
  EXPECT_TRUE(inst->m_instFlags & INSTFLAG_CREATE_STARTED);
  EXPECT_FLOAT_EQ(inst->x, 10.0f);
}

TEST_F(RoomDriverTest, AQuitBeforeTheFirstRoomStopsTheGame) {
  AddRoom(0, "rm_first", 1);
  New_Room = ROOM_CHANGE_QUIT;
  testing::internal::CaptureStdout();
  StartGame();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Game ended before loading first room\n"), std::string::npos);
  EXPECT_FALSE(g_fGameRunning);
  EXPECT_EQ(Find("StartRoom"), -1);
  EXPECT_EQ(RunFrames(5), 0);
}

TEST_F(RoomDriverTest, ARoomAskedForDuringCreateIsEnteredAtOnce) {
  AddRoom(0, "rm_first", 1);
  AddRoom(1, "rm_second", 1, 100010);
  g_RunHooks.PerformInstanceEvent = [](CInstance*, CInstance*, int32_t type, int32_t) {
    if (type == EVENT_CREATE && g_CurrentRoom == 0) New_Room = 1;
  };
  StartGame();
  EXPECT_EQ(g_CurrentRoom, 1);
  // The first room still got its room start before the switch.
  int firstStart = Find("RoomStart");
  int switchAt = Find("SwitchRoom");
  EXPECT_GE(firstStart, 0);
  EXPECT_GT(switchAt, firstStart);
  EXPECT_EQ(InstanceIdMap_Find(100000), nullptr);
}

TEST_F(RoomDriverTest, PersistentInstancesMoveToTheNextRoom) {
  AddRoom(0, "rm_first", 2);
  AddRoom(1, "rm_second", 1, 100010);
  StartGame();
  CInstance* keeper = InstanceIdMap_Find(100000);
  CInstance* other = InstanceIdMap_Find(100001);
  ASSERT_TRUE(keeper && other);
  keeper->m_instFlags |= INSTFLAG_PERSISTENT;
  keeper->x = 77.0f;
  Log().clear();
  New_Room = 1;
  RunFrames(1);
  EXPECT_EQ(g_CurrentRoom, 1);
  EXPECT_EQ(InstanceIdMap_Find(100000), keeper);
  EXPECT_EQ(InstanceIdMap_Find(100001), nullptr);
  EXPECT_TRUE(other->m_instFlags & INSTFLAG_MARKED_DESTROYED);
  bool inRoom = false;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext) inRoom |= i == keeper;
  EXPECT_TRUE(inRoom);
  EXPECT_FLOAT_EQ(keeper->x, 77.0f);
  // Only the new room's own instance is created.
  EXPECT_EQ(Count("Create"), 1);
  EXPECT_EQ(Run_PersistentCount(), 0);
}

TEST_F(RoomDriverTest, ARoomPlacingTheSameIdTakesOverThePersistentInstance) {
  AddRoom(0, "rm_first", 1);
  AddRoom(1, "rm_second", 1);  // places id 100000 too
  StartGame();
  CInstance* keeper = InstanceIdMap_Find(100000);
  keeper->m_instFlags |= INSTFLAG_PERSISTENT;
  keeper->x = 55.0f;
  keeper->hspeed = 0.0f;
  keeper->depth = -25.0f;
  Log().clear();
  New_Room = 1;
  RunFrames(1);
  CInstance* now = InstanceIdMap_Find(100000);
  ASSERT_NE(now, nullptr);
  EXPECT_NE(now, keeper);
  EXPECT_FLOAT_EQ(now->x, 55.0f);
  EXPECT_FLOAT_EQ(now->depth, -25.0f);  // the kept instance's depth
  int withId = 0;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext) withId += i->i_id == 100000;
  EXPECT_EQ(withId, 1);
  EXPECT_EQ(Count("Create"), 0);
  EXPECT_FALSE(now->m_instFlags & INSTFLAG_SKIP_CREATION);
}

// Carried-over instances go with the room change from the deactivated list
// too, and stay deactivated in the next room.
TEST_F(RoomDriverTest, ACarriedOverDeactivatedInstanceMovesToTheNextRoom) {
  AddRoom(0, "rm_first", 2);
  AddRoom(1, "rm_second", 1, 100010);
  StartGame();
  CInstance* carried = InstanceIdMap_Find(100000);
  CInstance* plain = InstanceIdMap_Find(100001);
  ASSERT_TRUE(carried && plain);
  for (CInstance* i : {carried, plain}) {
    RoomList_Remove(i);
    i->m_instFlags |= INSTFLAG_DEACTIVATED;
    RoomDeactivated_Add(i);
  }
  carried->m_instFlags |= INSTFLAG_COLLISION_SPACE_1;
  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  EXPECT_EQ(InstanceIdMap_Find(100000), carried);
  EXPECT_TRUE(RoomDeactivated_List().Contains(carried));
  EXPECT_TRUE(carried->m_instFlags & INSTFLAG_DEACTIVATED);
  EXPECT_FALSE(carried->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_NOT_IN_ROOM));
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext) EXPECT_NE(i, carried);
  // Only carried-over instances leave a deactivated list with the room.
  EXPECT_FALSE(RoomDeactivated_List().Contains(plain));
  EXPECT_EQ(InstanceIdMap_Find(100001), nullptr);
}

// The driver's mark of an instance in no room has a bit of its own: an
// instance kept outside the room, carried to the next room or left behind
// in a persistent room, is in no collision tree and does not read as one;
// back in a room it joins the room's tree.
TEST_F(RoomDriverTest, KeptInstancesAreInNoCollisionTree) {
  TestSprites sprites;
  sprites.Add(0, 16, 16, 0, 0);
  Object_Add(0, "obj_solid", OBJECT_FLAG_COLLIDES | OBJECT_FLAG_SOLID, -1)->m_spriteIndex = 0;
  AddRoom(0, "rm_home", 2, 100000, true);
  AddRoom(1, "rm_away", 1, 100010);
  StartGame();
  static CInstance* s_carried;
  static uint32_t s_flagsBetweenRooms;
  s_carried = InstanceIdMap_Find(100000);
  CInstance* left = InstanceIdMap_Find(100001);
  ASSERT_TRUE(s_carried && left);
  s_carried->m_instFlags |= INSTFLAG_PERSISTENT;
  Collision_FlushPending();
  ASSERT_TRUE(s_carried->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  ASSERT_TRUE(left->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  // Between the rooms the carried instance is kept outside both.
  g_pRunTrace = [](const char* name) {
    if (std::string(name) == "StartRoom") s_flagsBetweenRooms = s_carried->m_instFlags;
  };
  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  EXPECT_TRUE(s_flagsBetweenRooms & INSTFLAG_NOT_IN_ROOM);
  EXPECT_FALSE(s_flagsBetweenRooms & INSTFLAG_IN_COLLISION_TREE);
  EXPECT_TRUE(left->m_instFlags & INSTFLAG_NOT_IN_ROOM);
  EXPECT_FALSE(left->m_instFlags & INSTFLAG_IN_COLLISION_TREE);
  Collision_FlushPending();
  EXPECT_EQ(s_carried->m_instFlags & (INSTFLAG_NOT_IN_ROOM | INSTFLAG_IN_COLLISION_TREE), INSTFLAG_IN_COLLISION_TREE);

  New_Room = 0;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 0);
  Collision_FlushPending();
  EXPECT_EQ(left->m_instFlags & (INSTFLAG_NOT_IN_ROOM | INSTFLAG_IN_COLLISION_TREE), INSTFLAG_IN_COLLISION_TREE);
}

// A kept instance goes to the layer of its layer's name in the next room,
// made at its depth when the room has none; a run-time layer's name is not
// kept.
TEST_F(RoomDriverTest, KeptInstancesFindTheirLayerByName) {
  AddRoom(0, "rm_home", 2, 100000, true);
  AddRoom(1, "rm_away", 0);
  StartGame();
  CInstance* named = InstanceIdMap_Find(100000);
  CInstance* loose = InstanceIdMap_Find(100001);
  ASSERT_TRUE(named && loose);
  RoomLayer* actors = Layer_Create(g_pCurrentRoom, "Actors", 100.0f, LAYER_KIND_INSTANCES, false);
  const int32_t homeLayer = actors->m_id;
  RoomLayer* made = Layer_Create(g_pCurrentRoom, "", 0.0f, LAYER_KIND_INSTANCES, true);
  for (CInstance* i : {named, loose}) i->m_instFlags |= INSTFLAG_PERSISTENT;
  named->depth = 50.0f;
  Layer_AddInstance(g_pCurrentRoom, actors, named, false);
  Layer_AddInstance(g_pCurrentRoom, made, loose, false);

  New_Room = 1;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 1);
  RoomLayer* away = Layer_FindByName(g_pCurrentRoom, "Actors");
  ASSERT_NE(away, nullptr);
  EXPECT_FLOAT_EQ(away->m_depth, 50.0f);
  EXPECT_EQ(named->layer, away->m_id);
  EXPECT_TRUE(named->m_instFlags & INSTFLAG_ON_LAYER);
  EXPECT_EQ(loose->layer, -1);
  EXPECT_FALSE(loose->m_instFlags & INSTFLAG_ON_LAYER);

  // Back home: the room's own layer of that name.
  New_Room = 0;
  RunFrames(1);
  ASSERT_EQ(g_CurrentRoom, 0);
  EXPECT_EQ(named->layer, homeLayer);
  EXPECT_TRUE(named->m_instFlags & INSTFLAG_ON_LAYER);
}

// Virtual keys belong to the room they were added in.
TEST_F(RoomDriverTest, VirtualKeysAreLetGoWithTheRoom) {
  AddRoom(0, "rm_a", 0);
  AddRoom(1, "rm_b", 0);
  IO_Init();
  StartGame();
  ASSERT_NE(g_pVirtualKeys, nullptr);
  g_pVirtualKeys[3].m_flags = VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_SHOWN;
  g_pVirtualKeys[3].m_key = 65;
  New_Room = 1;
  RunFrames(1);
  EXPECT_EQ(g_pVirtualKeys[3].m_flags, 0);
  EXPECT_EQ(g_pVirtualKeys[3].m_key, 0);
  EXPECT_EQ(g_pVirtualKeys[3].m_slot, 3);
  IO_Shutdown();
}

TEST_F(RoomDriverTest, APersistentRoomKeepsItsInstancesAndIsNotCreatedAgain) {
  AddRoom(0, "rm_home", 2, 100000, true);
  AddRoom(1, "rm_away", 1, 100010);
  StartGame();
  CInstance* a = InstanceIdMap_Find(100000);
  a->x = 33.0f;
  New_Room = 1;
  RunFrames(1);
  EXPECT_EQ(InstanceIdMap_Find(100000), nullptr);
  ASSERT_NE(Run_GetRoomCopy(0), nullptr);
  Log().clear();
  New_Room = 0;
  RunFrames(1);
  EXPECT_EQ(g_CurrentRoom, 0);
  EXPECT_EQ(InstanceIdMap_Find(100000), a);
  EXPECT_FLOAT_EQ(a->x, 33.0f);
  EXPECT_EQ(Count("Create"), 0);
  EXPECT_EQ(Count("RoomStart"), 1);
  // The room left behind was not persistent: its copy is gone.
  EXPECT_EQ(Run_GetRoomCopy(1), nullptr);
}

TEST_F(RoomDriverTest, SwitchingRoomsMarksTheGameFlow) {
  AddRoom(0, "rm_a", 0);
  AddRoom(1, "rm_b", 0);
  static std::string marker;
  g_RunHooks.AddEventMarker = [](int32_t category, const char* text) {
    if (category == 2) marker = text;
  };
  StartGame();
  New_Room = 1;
  RunFrames(1);
  EXPECT_EQ(marker, "Room switch from rm_a to rm_b");
  EXPECT_EQ(std::string(Room_GetName(1)), "rm_b");
}

TEST_F(RoomDriverTest, EndingTheGameEndsTheRoomWithGameEnd) {
  AddRoom(0, "rm_a", 1);
  StartGame();
  Log().clear();
  Run_EndGame();
  const std::vector<std::string> expected = {"Run_EndGame", "EndRoom", "RoomEnd", "GameEnd"};
  EXPECT_EQ(Log(), expected);
  EXPECT_EQ(Run_GetRoomCopy(0), nullptr);
  EXPECT_EQ(g_pCurrentRoom, nullptr);
  EXPECT_EQ(RoomList_First(), nullptr);
}

// After the extensions' finalisation: the drawing state, the collision
// trees and the game's time sources go back to a fresh game's.
TEST_F(RoomDriverTest, EndingTheGameResetsDrawingCollisionsAndTimeSources) {
  AddRoom(0, "rm_a", 1);
  TimeSource_Init();
  StartGame();
  Value callback;
  RValue_InitMethod(&callback.v, [](RValue*, CInstance*, CInstance*, int, RValue*) {}, nullptr);
  int32_t mine = TimeSource_Create(1, 5.0, TS_UNITS_FRAMES, &callback.v, nullptr, 1, 1);
  int32_t child = TimeSource_Create(mine, 5.0, TS_UNITS_FRAMES, &callback.v, nullptr, 1, 1);
  ASSERT_TRUE(TimeSource_Exists(mine) && TimeSource_Exists(child));
  static CInstance* s_wall;
  s_wall = new CInstance(0, 0, 200000, 0, false);
  s_wall->m_instFlags |= INSTFLAG_SOLID;
  GC_AddRoot(s_wall);
  g_RunHooks.ExtensionFinalize = [] {
    s_wall->MarkCollisionDirty();
    return true;
  };
  g_DefaultDrawColour = 0x123456;
  GR_Draw_Set_Colour(0x40FFFFFFu);

  Run_EndGame();
  EXPECT_FALSE(Collision_IsPending(s_wall));
  EXPECT_EQ(GR_Draw_Get_Colour(), 0xFF123456u);
  EXPECT_FALSE(TimeSource_Exists(mine));
  EXPECT_FALSE(TimeSource_Exists(child));
  EXPECT_TRUE(TimeSource_Exists(1));  // the game source itself stays for a restart
  GC_RemoveRoot(s_wall);
  g_DefaultDrawColour = 0xffffff;
  TimeSource_Shutdown();
}

// A failing finalisation skips the rest of the end.
TEST_F(RoomDriverTest, AFailedFinalisationLeavesTheRestOfTheEnd) {
  AddRoom(0, "rm_a", 0);
  StartGame();
  g_RunHooks.ExtensionFinalize = [] { return false; };
  GR_Draw_Set_Colour(0x40FFFFFFu);
  Run_EndGame();
  EXPECT_EQ(GR_Draw_Get_Colour(), 0x40FFFFFFu);
}

// Game preparation: game values, draw colour, cursor and texture filtering
// from the game's settings.
TEST_F(RoomDriverTest, ResettingTheGameStateRestoresItsStartValues) {
  g_Score = 5;
  g_Lives = 3;
  g_Health = 10;
  g_fShowScore = false;
  g_fShowLives = true;
  g_fShowHealth = true;
  g_fShowScoreSet = true;
  g_TransitionKind = 2;
  g_CursorSprite = 4;
  g_DefaultDrawColour = 0x00ABCDEF;
  GR_Draw_Set_Colour(0x10000000u);
  const uint32_t savedFlags = g_GameHeader.m_windowFlags;
  g_GameHeader.m_windowFlags = WINDOW_FLAG_SHOW_CURSOR | WINDOW_FLAG_INTERPOLATE;
  g_fOptionShowCursor = false;
  Graphics_SetTextureFiltering(false);

  Run_ResetGameState();
  EXPECT_EQ(g_Score, 0);
  EXPECT_EQ(g_Lives, -1);
  EXPECT_EQ(g_Health, 100);
  EXPECT_TRUE(g_fShowScore);
  EXPECT_FALSE(g_fShowLives);
  EXPECT_FALSE(g_fShowHealth);
  EXPECT_FALSE(g_fShowScoreSet);
  EXPECT_EQ(g_TransitionKind, 0);
  EXPECT_EQ(g_CursorSprite, -1);
  EXPECT_EQ(GR_Draw_Get_Colour(), 0xFFABCDEFu);
  EXPECT_TRUE(Graphics_GetTextureFiltering());
  EXPECT_FALSE(Window_IsCursorShown());

  // The cursor shows when both the general chunk and the options ask for it.
  g_fOptionShowCursor = true;
  g_GameHeader.m_windowFlags = WINDOW_FLAG_SHOW_CURSOR;
  Run_ResetGameState();
  EXPECT_TRUE(Window_IsCursorShown());
  EXPECT_FALSE(Graphics_GetTextureFiltering());
  g_GameHeader.m_windowFlags = 0;
  Run_ResetGameState();
  EXPECT_FALSE(Window_IsCursorShown());
  g_GameHeader.m_windowFlags = savedFlags;
  g_DefaultDrawColour = 0xffffff;
}

}  // namespace
