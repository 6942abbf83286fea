// Game save and load in a game started from its data file: a round trip
// of globals, rooms with their instances and the virtual keys; the format
// check; the one-load queue; and saved states whose indices, counts or
// lengths are out of range, refused with the game left as it was.
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/IO/File_SaveGame.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Game.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/ObjectRoomChunks.h"

namespace {

// Saved games found by fuzzing: the run fields alone, with a next room of
// -50 and of 0x7FFFFFFF.
const uint8_t kNextRoomMinus50[] = {
    0x56, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xce, 0xff, 0xff, 0xff, 0x00,
    0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40,
    0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
std::vector<uint8_t> NextRoomMaxInt() {
  std::vector<uint8_t> bytes(std::begin(kNextRoomMinus50), std::end(kNextRoomMinus50));
  bytes[12] = 0xff;
  bytes[15] = 0x7f;
  return bytes;
}

constexpr int32_t kLastInstanceId = 555555;  // distinct from every other number saved

std::string Caption(RefString* s) { return s && s->m_pText ? s->m_pText : ""; }

void SetCaption(RefString** slot, const char* text) {
  RValue v{};
  RefString_Create(&v, text);
  if (*slot) RefString_Release(*slot);
  *slot = v.pStr;
}

class SaveGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    char dir[] = "/tmp/dru-savegame-XXXXXX";
    setenv("XDG_DATA_HOME", mkdtemp(dir), 1);
    IO_Init();
    EventDispatch_InstallHooks();
    SaveGame_InstallHooks();
    Markers().clear();
    g_RunHooks.AddEventMarker = [](int32_t, const char* text) { Markers().emplace_back(text); };
    Console().clear();
    g_pConsoleTextCallback = [](const char* text) { Console() += text; };
    ASSERT_TRUE(StartFromData(Game()));
    ASSERT_EQ(g_CurrentRoom, 0);
  }
  void TearDown() override {
    g_pConsoleTextCallback = nullptr;
    IO_Shutdown();
    GameTest::TearDown();
  }

  static std::vector<std::string>& Markers() {
    static std::vector<std::string> markers;
    return markers;
  }
  static std::string& Console() {
    static std::string text;
    return text;
  }

  // obj_thing; rm_first (persistent) places 100123 and 100124, rm_second
  // places 100200.
  static std::vector<uint8_t> Game() {
    datafile::DataFileWriter w;
    w.General().lastInstanceId = kLastInstanceId;
    const uint32_t global = w.AddVariable("saved_global");
    datafile::Bytecode init;
    init.PushInt(0);
    init.PopVariable(global, -5, datafile::Bytecode::kInt);
    init.Exit();
    w.AddGlobalScript(static_cast<int32_t>(w.AddCode("qtx_GlobalScript_init", init)));
    datafile::AddObjects(w, {datafile::ObjectDesc{"obj_thing"}});
    datafile::RoomDesc first{"rm_first"};
    first.persistent = true;
    first.instances.push_back({10, 20, 0, 100123});
    first.instances.push_back({30, 40, 0, 100124});
    datafile::RoomDesc second{"rm_second"};
    second.instances.push_back({50, 60, 0, 100200});
    datafile::AddRooms(w, {first, second});
    w.General().roomOrder = {0, 1};
    return w.Build();
  }

  static int32_t Id(const char* name) { return Variable_FindOrAdd(name); }
  static void SetGlobal(const char* name, const RValue& v) { Variable_SetGlobal(Id(name), ARRAY_NO_INDEX, &v); }
  static std::string GlobalText(const char* name) {
    RValue* slot = g_pGlobalObject->FindOwnVariable(Id(name));
    return slot ? RValue_GetStringOrEmpty(slot) : "<none>";
  }
  static double Var(CInstance* instance, const char* name) {
    RValue* slot = instance ? instance->FindOwnVariable(Id(name)) : nullptr;
    return slot ? RValue_ToReal(slot) : -1.0;
  }
  static void SetVar(CInstance* instance, const char* name, double value) {
    RValue v;
    v.flags = 0;
    RValue_InitReal(&v, value);
    instance->SetVariable(Id(name), ARRAY_NO_INDEX, &v);
  }
  static RValue Text(const char* text) {
    RValue v;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
    RValue_SetString(&v, text);
    return v;
  }
  static void GoTo(int32_t room) {
    New_Room = room;
    RunFrames(1);
    ASSERT_EQ(g_CurrentRoom, room);
  }

  static std::vector<uint8_t> Saved() {
    IBuffer b(64, eBuffer_Grow, 1);
    SaveGame_Write(&b);
    return std::vector<uint8_t>(b.m_pData, b.m_pData + b.m_UsedSize);
  }
  // Queues bytes as a saved state and runs the frame that loads them.
  static bool LoadBytes(const std::vector<uint8_t>& bytes) {
    IBuffer src(static_cast<int32_t>(bytes.size()), eBuffer_Grow, 1);
    src.WriteBytes(bytes.data(), 1, bytes.size());
    EXPECT_TRUE(SaveGame_QueueBuffer(&src));
    RunFrames(1);
    EXPECT_FALSE(SaveGame_LoadQueued());
    return SaveGame_LastLoadOk();
  }
  // Offset of the first little-endian copy of n at or after from.
  static size_t Find(const std::vector<uint8_t>& bytes, int32_t n, size_t from = 0) {
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
      if (memcmp(&bytes[i], &n, 4) == 0) return i;
    ADD_FAILURE() << n << " not in the saved state";
    return 0;
  }
  static size_t FindReal(const std::vector<uint8_t>& bytes, double d) {
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
      if (memcmp(&bytes[i], &d, 8) == 0) return i;
    ADD_FAILURE() << d << " not in the saved state";
    return 0;
  }
  static void Put(std::vector<uint8_t>& bytes, size_t at, int32_t n) { memcpy(&bytes[at], &n, 4); }
};

TEST_F(SaveGameTest, RoundTripRestoresGlobalsRoomsInstancesAndVirtualKeys) {
  CInstance* kept = InstanceIdMap_Find(100123);
  ASSERT_NE(kept, nullptr);
  kept->x = 32;
  SetVar(kept, "hp", 7);
  SetGlobal("saved_global", Text("kept text"));
  g_Score = 100;
  SetCaption(&g_pCaptionScore, "Points");
  // rm_first is left and kept; the state is saved in rm_second.
  GoTo(1);
  InstanceIdMap_Find(100200)->y = 99;
  g_pVirtualKeys[3].m_flags = 1;
  g_pVirtualKeys[3].m_left = 10;
  g_pVirtualKeys[3].m_key = 65;
  Markers().clear();
  ASSERT_TRUE(SaveGame_SaveFile("slot1.sav"));
  EXPECT_EQ(Markers(), std::vector<std::string>{"Save game"});

  GoTo(0);
  InstanceIdMap_Find(100123)->x = 1;
  SetGlobal("saved_global", Text("changed"));
  g_Score = 1;
  g_pVirtualKeys[3].m_key = 66;
  Markers().clear();
  ASSERT_TRUE(SaveGame_LoadFile("slot1.sav"));
  EXPECT_EQ(g_Score, 1);  // nothing happens before the frame body
  RunFrames(1);
  ASSERT_TRUE(SaveGame_LastLoadOk()) << Console();
  // Loading adds its own marker and no "Save game".
  EXPECT_EQ(Markers(), std::vector<std::string>{"Load game"});

  EXPECT_EQ(g_Score, 100);
  EXPECT_EQ(Caption(g_pCaptionScore), "Points");
  EXPECT_EQ(GlobalText("saved_global"), "kept text");
  EXPECT_EQ(g_pVirtualKeys[3].m_key, 65);
  EXPECT_EQ(g_pVirtualKeys[3].m_left, 10);
  // The current room is rm_second again, with its instance as saved.
  EXPECT_EQ(g_CurrentRoom, 1);
  ASSERT_NE(InstanceIdMap_Find(100200), nullptr);
  EXPECT_EQ(InstanceIdMap_Find(100200)->y, 99);
  EXPECT_EQ(InstanceIdMap_Find(100123), nullptr);
  // rm_first keeps its two instances until it is entered again.
  ASSERT_NE(Run_GetRoomCopy(0), nullptr);
  EXPECT_EQ(Run_GetRoomCopy(0)->m_kept.m_count, 2);
  GoTo(0);
  CInstance* back = InstanceIdMap_Find(100123);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->x, 32);
  EXPECT_EQ(Var(back, "hp"), 7);
  ASSERT_NE(InstanceIdMap_Find(100124), nullptr);
  EXPECT_EQ(InstanceIdMap_Find(100200), nullptr);
}

TEST_F(SaveGameTest, SavedStateStartsWithTheFormatNumberAndKeepsAPendingRoomChange) {
  New_Room = 1;
  std::vector<uint8_t> bytes = Saved();
  New_Room = ROOM_CHANGE_NONE;
  int32_t format;
  memcpy(&format, bytes.data(), 4);
  EXPECT_EQ(format, 854);
  ASSERT_TRUE(LoadBytes(bytes)) << Console();
  EXPECT_EQ(g_CurrentRoom, 1);  // the change happened after the load
}

// Every saved state below is refused whole: nothing of it is applied and
// the game goes on with the very instances it had.
TEST_F(SaveGameTest, DamagedStatesAreRefusedAndTheGameGoesOnAsItWas) {
  g_Score = 5;
  SetGlobal("saved_global", Text("before"));
  // A global array of one element: kind, length, then the element's kind
  // and number.
  RValue element;
  element.flags = 0;
  RValue_InitReal(&element, 777.25);
  RValue array;
  array.flags = 0;
  array.kind = VALUE_UNDEFINED;
  RValue_MakeArray(&array, 1);
  RValue_ArraySet(&array, &element, g_pGlobalObject, 0);
  SetGlobal("saved_array", array);
  RValue_Destroy(&array);
  const std::vector<uint8_t> good = Saved();
  const size_t rooms = Find(good, kLastInstanceId) - 4;  // the room count
  const size_t instance = Find(good, 100124);             // the second instance record
  const size_t arrayLength = FindReal(good, 777.25) - 8;
  const size_t drawnFrames = 59;                           // after three empty captions

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto patched = [&](size_t at, int32_t n) {
    std::vector<uint8_t> b = good;
    Put(b, at, n);
    return b;
  };
  std::vector<Case> cases = {
      {"fuzzed: next room -50", std::vector<uint8_t>(std::begin(kNextRoomMinus50), std::end(kNextRoomMinus50))},
      {"fuzzed: next room 0x7FFFFFFF", NextRoomMaxInt()},
      {"current room -50", patched(8, -50)},
      {"current room past the rooms", patched(8, 2)},
      {"next room -50", patched(12, -50)},
      {"next room 0x7FFFFFFF", patched(12, 0x7FFFFFFF)},
      {"frame counter below 0", patched(drawnFrames, -1)},
      {"room count 0x7FFFFFF0", patched(rooms, 0x7FFFFFF0)},
      {"room count without the current room", patched(rooms, 0)},
      {"last instance id at the largest id", patched(rooms + 4, 0x7FFFFFFF)},
      {"last instance id below a saved id", patched(rooms + 4, 100000)},
      {"instance id used twice", patched(instance, 100123)},
      {"instance id below the instance range", patched(instance, 7)},
      {"object index of no object", patched(instance + 4, 99)},
      {"instance count 0x7FFFFFFF", patched(Find(good, 100123) - 4, 0x7FFFFFFF)},
      {"array length 0x7FFFFFFF", patched(arrayLength, 0x7FFFFFFF)},
      {"array length -1", patched(arrayLength, -1)},
      {"a value kind that is no kind", patched(arrayLength + 4, 99)},
      {"cut inside the run fields", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
      {"cut inside the globals", std::vector<uint8_t>(good.begin(), good.begin() + 80)},
      {"cut inside the rooms", std::vector<uint8_t>(good.begin(), good.begin() + instance)},
      {"cut inside the virtual keys", std::vector<uint8_t>(good.begin(), good.end() - 2)},
  };
  CInstance* first = InstanceIdMap_Find(100123);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Console().clear();
    EXPECT_FALSE(LoadBytes(c.bytes));
    EXPECT_EQ(g_CurrentRoom, 0);
    EXPECT_EQ(New_Room, ROOM_CHANGE_NONE);
    EXPECT_EQ(g_Score, 5);
    EXPECT_EQ(GlobalText("saved_global"), "before");
    EXPECT_EQ(InstanceIdMap_Find(100123), first);
    EXPECT_EQ(g_DrawnFrames >= 0, true);
  }
  // The unchanged state still loads.
  EXPECT_TRUE(LoadBytes(good)) << Console();
}

TEST_F(SaveGameTest, SecondLoadInAFrameIsIgnoredAndMissingFilesWarn) {
  g_Score = 100;
  ASSERT_TRUE(SaveGame_SaveFile("a.sav"));
  g_Score = 2;
  ASSERT_TRUE(SaveGame_SaveFile("b.sav"));
  EXPECT_TRUE(SaveGame_LoadFile("a.sav"));
  EXPECT_FALSE(SaveGame_LoadFile("b.sav"));
  EXPECT_FALSE(SaveGame_LoadFile(nullptr));
  EXPECT_FALSE(SaveGame_LoadFile("none.sav"));
  EXPECT_NE(Console().find("WARNING: Load game being ignored due to load game already queued\n"), std::string::npos);
  EXPECT_NE(Console().find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
  EXPECT_NE(Console().find("none.sav not found\n"), std::string::npos);
  RunFrames(1);
  EXPECT_EQ(g_Score, 100);  // the first file won
}

}  // namespace
