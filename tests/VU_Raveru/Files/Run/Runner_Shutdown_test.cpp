// Shutdown after a game ran: everything a load made is freed, so loading,
// running and shutting down again (as a relaunch does) takes no more memory
// each time, with code compiled into the program or bytecode of the file.
#include <cstdio>
#include <vector>

#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "support/CompiledGame.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/PathTimelineChunks.h"

namespace {

RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

class ShutdownTest : public CompiledGameTest {
 protected:
  // Scripts and a global script; a family of three objects whose children
  // inherit events; two rooms with creation code and placed instances with
  // creation and pre-create code; a path and a timeline. Every piece of
  // code is a compiled row or, for the interpreter, a short bytecode body.
  static std::vector<uint8_t> Game(bool bytecode) {
    datafile::DataFileWriter w;
    const uint32_t counter = w.AddVariable("counter", -1, 0);
    auto code = [&](const char* name) -> int32_t {
      if (!bytecode) return AddFunction(w, name, Nothing);
      datafile::Bytecode body;
      body.PushInt(1);
      body.PopVariable(counter, -1, datafile::Bytecode::kInt);
      body.Exit();
      return static_cast<int32_t>(w.AddCode(name, body));
    };
    int32_t script = code("qtx_Script_helper");
    w.AddScript("qtx_Script_helper", script);
    int32_t global = code("qtx_GlobalScript_setup");
    w.AddScript("qtx_GlobalScript_setup", global);
    w.AddGlobalScript(global);

    datafile::ObjectDesc base{"obj_base"};
    base.events = {{0, 0, code("qtx_Object_obj_base_Create_0")}, {3, 0, code("qtx_Object_obj_base_Step_0")}};
    datafile::ObjectDesc middle{"obj_middle"};
    middle.parent = 0;
    middle.events = {{3, 0, code("qtx_Object_obj_middle_Step_0")}, {4, 0, code("qtx_Object_obj_middle_Collision_0")}};
    datafile::ObjectDesc leaf{"obj_leaf"};
    leaf.parent = 1;
    datafile::AddObjects(w, {base, middle, leaf});

    datafile::RoomDesc first{"rm_first"};
    first.creationCode = code("qtx_RoomCC_rm_first_Create");
    datafile::PlacedInstanceDesc withCode{0, 0, 0, 100001};
    withCode.creationCode = code("qtx_RoomCC_rm_first_0_Create");
    withCode.preCreateCode = code("qtx_RoomCC_rm_first_0_PreCreate");
    first.instances = {withCode, {10, 0, 1, 100002}, {20, 0, 2, 100003}};
    datafile::RoomDesc second{"rm_second"};
    second.instances = {{0, 0, 2, 100004}};
    datafile::AddRooms(w, {first, second});
    w.General().roomOrder = {0, 1};

    datafile::PathDesc path{"pth_line"};
    path.points = {{0, 0, 100}, {100, 0, 100}};
    datafile::AddPaths(w, {path});
    datafile::TimelineDesc timeline{"tl_once"};
    timeline.moments = {{1, code("Timeline_tl_once_1")}};
    datafile::AddTimelines(w, {timeline});
    return w.Build();
  }

  static int64_t Used() {
    int64_t used, freeBytes, peak;
    MemoryManager::ComputeUsage(&used, &freeBytes, &peak);
    return used;
  }

  // Loads, runs a few frames and shuts down as dru does before it
  // relaunches, n times; the memory in use after each.
  static std::vector<int64_t> Cycles(const std::vector<uint8_t>& image, int n) {
    std::vector<int64_t> used;
    used.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // The collector runs its full collections (not a headless run).
      g_fHeadless = false;
      EventDispatch_InstallHooks();
      EXPECT_TRUE(StartFromData(image));
      RunFrames(3);
      Run_EndGame();
      Runner_Shutdown();
      Runner_ResetStartupState();
      used.push_back(Used());
    }
    return used;
  }

  void SetUp() override {
    CompiledGameTest::SetUp();
    // Nothing the test keeps may grow with the cycles.
    g_pRunTrace = nullptr;
    Error_SetReportHook([](const char*) {});
  }
};

TEST_F(ShutdownTest, ReloadingACompiledGameTakesNoMoreMemory) {
  std::vector<uint8_t> image = Game(false);
  std::vector<int64_t> used = Cycles(image, 4);
  // The first cycle fills caches that last for the process.
  EXPECT_EQ(used[2], used[1]);
  EXPECT_EQ(used[3], used[1]);
}

TEST_F(ShutdownTest, ReloadingABytecodeGameTakesNoMoreMemory) {
  g_fCompiledCode = false;
  std::vector<uint8_t> image = Game(true);
  std::vector<int64_t> used = Cycles(image, 4);
  EXPECT_EQ(used[2], used[1]);
  EXPECT_EQ(used[3], used[1]);
}

}  // namespace
