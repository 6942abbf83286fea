// The collector and the object allocator, side by side with Lua 5.4
// (bench/lua/collect.lua, compared by bench/run.sh): 100,000 structs of one
// member, every other one held by an array in the global object, the rest
// garbage. Their allocation; a generation-0 collection of them, finished at
// once; and the collector's time in each of 600 frames that each leave
// 5,000 structs of garbage beside 100,000 live ones, under the scheduler's
// own budget (gc_target_frame_time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

namespace {

constexpr int kStructs = 100000;

RValue Undefined() { return RValue_Undefined(); }

// The member's variable id, resolved once as the game's code has it.
int32_t MemberId() {
  static const int32_t id = Variable_FindOrAdd("n");
  return id;
}

// kStructs structs; the even ones go into the global array "list".
void MakeHalfReachable() {
  const int32_t n = MemberId();
  RValue list = Undefined();
  RValue_ArrayElementForWrite(&list, 0);
  list.pArr->m_flags |= ARRAY_GROW_HALF;
  for (int i = 0; i < kStructs; ++i) {
    RValue v = Undefined();
    XevObjectBase* obj = RValue_SetNewPlainObject(&v, 0);
    obj->AddMemberReal(n, i);
    if (i % 2 == 0) RValue_Assign(RValue_ArrayElementForWrite(&list, i / 2), &v);
  }
  g_pGlobalObject->AddMember("list", &list);
  RValue_Destroy(&list);
}

// Drops the list and collects everything; deleting the parked structs
// makes the next round allocate from the allocator.
void DropAll(int* frame, bool deleteParked) {
  RValue undef = Undefined();
  g_pGlobalObject->AddMember("list", &undef);
  GC_CollectPass(4, ++*frame, true);
  if (deleteParked) Pools_DeleteAll();
}

void Setup() {
  Bench_InitRuntime();
  g_GCMultithreaded = false;
}

void BM_AllocStructs100k(benchmark::State& state) {
  Setup();
  static int frame = 0;
  for (auto _ : state) {
    MakeHalfReachable();
    state.PauseTiming();
    DropAll(&frame, true);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AllocStructs100k)->Unit(benchmark::kMillisecond);

void BM_CollectOver100kObjects(benchmark::State& state) {
  Setup();
  static int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeHalfReachable();
    state.ResumeTiming();
    GC_CollectPass(0, ++frame, true);
    state.PauseTiming();
    DropAll(&frame, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CollectOver100kObjects)->Unit(benchmark::kMillisecond);

// The collector's call of each frame (GC_Collect(-1)) with the default
// settings (collection every frame, the background thread, the budget of
// gc_target_frame_time), in frames paced at 60 a second as the game runs
// them (the background thread paces itself by the frame rate); counters in
// microseconds.
void BM_CollectorFramePauses(benchmark::State& state) {
  Bench_InitRuntime();
  g_GameClock.SetFPS(60.0);
  GC_StartThread();
  g_GCMultithreaded = state.range(0) != 0;
  constexpr int kFrames = 600, kGarbagePerFrame = 5000;
  constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
  const int32_t n = MemberId();
  for (auto _ : state) {
    RValue list = Undefined();
    for (int i = 0; i < kStructs; ++i) {
      RValue* slot = RValue_ArrayElementForWrite(&list, i);
      RValue_SetNewPlainObject(slot, 0)->AddMemberReal(n, i);
    }
    g_pGlobalObject->AddMember("live", &list);
    RValue_Destroy(&list);
    double longest = 0, total = 0;
    int over = 0;
    for (int f = 0; f < kFrames; ++f) {
      const auto frameStart = std::chrono::steady_clock::now();
      for (int i = 0; i < kGarbagePerFrame; ++i) {
        RValue v = Undefined();
        RValue_SetNewPlainObject(&v, 0)->AddMemberReal(n, i);
      }
      auto start = std::chrono::steady_clock::now();
      GC_Collect(-1);
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      longest = std::max(longest, us);
      total += us;
      if (us > static_cast<double>(GC_GetTargetFrameTime())) ++over;
      std::this_thread::sleep_until(frameStart + kFrame);
    }
    state.counters["longest_us"] = longest;
    state.counters["mean_us"] = total / kFrames;
    state.counters["budget_us"] = static_cast<double>(GC_GetTargetFrameTime());
    state.counters["frames_over"] = over;
    RValue undef = Undefined();
    g_pGlobalObject->AddMember("live", &undef);
    GC_CollectFull();
  }
  GC_Shutdown();
  GlobalObject_Create(0);
}
BENCHMARK(BM_CollectorFramePauses)->ArgName("threaded")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
