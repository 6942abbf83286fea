// Shutdown after a game ran: everything a load made is freed, so loading,
// running and shutting down again (as a relaunch does) takes no more memory
// each time, with code compiled into the program or bytecode of the file,
// in a windowed run or a headless one, with structs and arrays held by
// globals and instances.
#include <cstdio>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "support/CompiledGame.h"
#include "tools/datafile/ObjectRoomChunks.h"
#include "tools/datafile/PathTimelineChunks.h"

namespace {

RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// A struct with members (a number, an array and a struct) kept in a
// global, or in a variable of the instance.
void KeepStruct(XevObjectBase* instance) {
  RValue outer, inner, items;
  RValue_InitUndefined(&outer);
  RValue_InitUndefined(&inner);
  RValue_InitUndefined(&items);
  Struct_Create(&outer);
  Struct_Create(&inner);
  for (int32_t i = 0; i < 3; ++i) RValue_AssignReal(RValue_ArrayElementForWrite(&items, i), i);
  outer.pObj->AddMemberReal("count", 3);
  outer.pObj->AddMember("items", &items);
  outer.pObj->AddMember("inner", &inner);
  if (instance)
    instance->AddMember("mine", &outer);
  else
    Variable_SetGlobal(Variable_FindOrAdd("kept"), ARRAY_NO_INDEX, &outer);
  RValue_Destroy(&items);
  RValue_Destroy(&inner);
  RValue_Destroy(&outer);
}
RValue& KeepInGlobal(CInstance*, CInstance*, RValue& result, int, RValue**) {
  KeepStruct(nullptr);
  return result;
}
RValue& KeepInSelf(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  KeepStruct(self);
  return result;
}

class ShutdownTest : public CompiledGameTest {
 protected:
  // Scripts and a global script; a family of three objects whose children
  // inherit events; two rooms with creation code and placed instances with
  // creation and pre-create code; a path and a timeline. Every piece of
  // code is a compiled row or, for the interpreter, a short bytecode body.
  static std::vector<uint8_t> Game(bool bytecode) {
    datafile::DataFileWriter w;
    const uint32_t counter = w.AddVariable("counter", -1, 0);
    const uint32_t kept = w.AddVariable("kept", -5, 1);
    const uint32_t keptArray = w.AddVariable("kept_array", -5, 2);
    const uint32_t mine = w.AddVariable("mine", -1, 3);
    const uint32_t newStruct = w.AddFunction("@@NewQTXObject@@");
    const uint32_t newArray = w.AddFunction("@@NewQTXArray@@");
    auto code = [&](const char* name) -> int32_t {
      if (!bytecode) return AddFunction(w, name, Nothing);
      datafile::Bytecode body;
      body.PushInt(1);
      body.PopVariable(counter, -1, datafile::Bytecode::kInt);
      body.Exit();
      return static_cast<int32_t>(w.AddCode(name, body));
    };
    // Code that makes structs and arrays that outlive it.
    auto keeping = [&](const char* name, bool global) -> int32_t {
      if (!bytecode) return AddFunction(w, name, global ? KeepInGlobal : KeepInSelf);
      datafile::Bytecode body;
      body.Call(newStruct, 0);
      body.PopVariable(global ? kept : mine, global ? -5 : -1, datafile::Bytecode::kVar);
      if (global) {
        for (int32_t i = 0; i < 3; ++i) {
          body.PushInt(i);
          body.Conv(datafile::Bytecode::kInt, datafile::Bytecode::kVar);
        }
        body.Call(newArray, 3);
        body.PopVariable(keptArray, -5, datafile::Bytecode::kVar);
      }
      body.Exit();
      return static_cast<int32_t>(w.AddCode(name, body));
    };
    int32_t script = code("qtx_Script_helper");
    w.AddScript("qtx_Script_helper", script);
    int32_t global = keeping("qtx_GlobalScript_setup", true);
    w.AddScript("qtx_GlobalScript_setup", global);
    w.AddGlobalScript(global);

    datafile::ObjectDesc base{"obj_base"};
    base.events = {{0, 0, keeping("qtx_Object_obj_base_Create_0", false)},
                   {3, 0, code("qtx_Object_obj_base_Step_0")}};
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
  // relaunches, n times; the memory in use after each. A headless run
  // makes no full collections while it runs, but its shutdown frees all
  // the same.
  static std::vector<int64_t> Cycles(const std::vector<uint8_t>& image, int n, bool headless) {
    std::vector<int64_t> used;
    used.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      g_fHeadless = headless;
      EventDispatch_InstallHooks();
      EXPECT_TRUE(StartFromData(image));
      RValue* kept = g_pGlobalObject ? g_pGlobalObject->FindOwnVariable(Variable_Find("kept")) : nullptr;
      EXPECT_TRUE(kept != nullptr && RValue_Kind(kept) == VALUE_OBJECT);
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

  // Four cycles of each kind of run: the first fills caches that last for
  // the process, the others take no more.
  static void ExpectLevel(const std::vector<uint8_t>& image) {
    for (bool headless : {false, true}) {
      SCOPED_TRACE(headless ? "headless" : "windowed");
      std::vector<int64_t> used = Cycles(image, 4, headless);
      EXPECT_EQ(used[2], used[1]);
      EXPECT_EQ(used[3], used[1]);
    }
  }
};

TEST_F(ShutdownTest, ReloadingACompiledGameTakesNoMoreMemory) { ExpectLevel(Game(false)); }

TEST_F(ShutdownTest, ReloadingABytecodeGameTakesNoMoreMemory) {
  g_fCompiledCode = false;
  ExpectLevel(Game(true));
}

}  // namespace
