// Shared set-up for tests that run a game: a fresh run state, rooms and
// objects entered by the test, Run_Start, then frames through the same
// Run_Frame the loop runs, with a log of the frame's pieces in order.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cstdio>
#include <cstdint>
#include <unistd.h>

#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_LinkUp.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "support/Runtime.h"

class GameTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Timer_Init();
    Run_InitGlobals();
    g_RunHooks = {};
    g_GameClock.m_targetFPS.store(0.0);
    g_GameClock.Reset();
    Run_FreeRoomCopies();
    Run_FreePersistentInstances();
    Object_ResetTable();
    Room_ResetTable();
    InstanceLists_Reset();
    Log().clear();
    g_pRunTrace = [](const char* name) { Log().emplace_back(name); };
  }
  void TearDown() override {
    g_pRunTrace = nullptr;
    RuntimeTest::TearDown();
  }

 public:
  // Every piece the frame and the room driver ran, in order.
  // The first report of the data-file reader since the test began.
  static std::string FirstLoadError() {
    for (const std::string& r : Reports())
      if (r.rfind("Error attempting to load wad file", 0) == 0) return r;
    return "";
  }

  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // Position of the first entry named name at or after from; -1 when none.
  static int Find(const std::string& name, int from = 0) {
    const auto& log = Log();
    for (int i = std::max(from, 0); i < static_cast<int>(log.size()); ++i)
      if (log[i] == name) return i;
    return -1;
  }
  static int Count(const std::string& name) {
    return static_cast<int>(std::count(Log().begin(), Log().end(), name));
  }

 protected:
  // A room with the given instances of object 0 (ids from firstId).
  static RoomRecord* AddRoom(int32_t index, const char* name, int32_t instances = 0, int32_t firstId = 100000,
                             bool persistent = false) {
    if (!Object_Find(0)) Object_Add(0, "obj_test", 0, -1);
    RoomRecord* room = Room_Add(index, name, -1, persistent);
    for (int32_t i = 0; i < instances; ++i)
      Room_AddInstance(room, firstId + i, 0, 10.0f * static_cast<float>(i), 0.0f, -1, -1);
    return room;
  }

  // Starts the game at a speed (game speed of the header) through
  // Run_ResetGameState and Run_Start. Timing method 2 unless paced.
  static void StartGame(double speed = 60.0, bool paced = false) {
    g_GameHeader.m_gameSpeed = static_cast<float>(speed);
    Run_ResetGameState();
    Run_SetTimingMethod(paced ? 1 : TIMING_METHOD_FREE);
    Run_Start();
  }

  // Reads a data file image the way dru does: the file, the first walk,
  // the second walk with the registered chunk owners and the link-up.
  static bool LoadFromData(const std::vector<uint8_t>& image) {
    char path[] = "/tmp/dru_game_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return false;
    bool written = write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size());
    close(fd);
    if (!written) return false;
    RunnerLoadGame(path);
    unlink(path);
    if (!g_GameData.m_pData) return false;
    Runner_RegisterChunkOwners();
    if (!Code_Load(g_GameData.m_pData, g_GameData.m_size)) return false;
    if (BeforeLinkUp()) BeforeLinkUp()();
    return LoadGameData();
  }

  // Runs once the builtin table is filled, before the link-up resolves
  // names (tests enter stand-in builtins there).
  static void (*&BeforeLinkUp())() {
    static void (*hook)() = nullptr;
    return hook;
  }

  // Starts a game from a data file image the way dru does: read the file,
  // the first walk, the second walk with the registered chunk owners, the
  // link-up, preparation and Run_Start (no window, free-running clock).
  static bool StartFromData(const std::vector<uint8_t>& image) {
    if (!LoadFromData(image)) return false;
    Variable_Global_Init();
    if (!PrepareGame()) return false;
    Run_SetTimingMethod(TIMING_METHOD_FREE);
    Run_Start();
    return true;
  }

  // Runs up to n frames while the game runs; returns how many ran.
  static int RunFrames(int n) {
    int ran = 0;
    for (; ran < n && g_fGameRunning; ++ran) Run_Frame();
    return ran;
  }
};
