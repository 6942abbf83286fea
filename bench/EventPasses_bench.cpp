// One Update of a room of 10,000 instances (ten objects with a Step event,
// no collision events): the step passes, alarms, outside and HTTP passes
// and the motion step.
#include <benchmark/benchmark.h>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

int64_t s_steps = 0;
RValue& StepHandler(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  ++s_steps;
  self->x += 0.5f;
  return result;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Bench_InitRuntime();
  g_GCMultithreaded = false;
  g_fHeadless = true;
  Object_Init();
  InstanceLists_Reset();
  g_fCompiledCode = true;
  int32_t code = CompiledCode_Add("qtx_Object_bench_step", StepHandler);
  for (int32_t o = 0; o < 10; ++o) {
    CObject* object = Object_Add(o, ("obj_bench" + std::to_string(o)).c_str(), 0, -1);
    Object_AddEvent(object, EVENT_TYPE_STEP, 0, new CCode(code));
  }
  g_pCurrentRoom = new CRoom();
  g_pCurrentRoom->m_width = 1 << 20;
  New_Room = ROOM_CHANGE_NONE;
  for (int32_t i = 0; i < 10000; ++i) {
    auto* instance = new CInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), 100000 + i, i % 10, true);
    InstanceIdMap_Add(instance);
    RoomList_Add(instance);
  }
  ObjectLists_Build();
  EventDispatch_InstallHooks();
}

void BM_UpdateFrame_10000Instances(benchmark::State& state) {
  Setup();
  s_steps = 0;
  for (auto _ : state) {
    Run_Update();
    benchmark::DoNotOptimize(s_steps);
  }
  state.counters["steps/frame"] = static_cast<double>(s_steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateFrame_10000Instances)->Unit(benchmark::kMicrosecond);

void BM_StepPass_10000Instances(benchmark::State& state) {
  Setup();
  for (auto _ : state) StepPass(STEP_KIND_STEP);
}
BENCHMARK(BM_StepPass_10000Instances)->Unit(benchmark::kMicrosecond);

}  // namespace
