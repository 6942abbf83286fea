// Value runtime benchmarks: copies and assignments, string concatenation,
// array writes with copy on write.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchRuntime.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  Bench_InitRuntime();
  g_GCMultithreaded = false;
}

RValue Undefined() {
  RValue v;
  v.kind = VALUE_UNDEFINED;
  v.flags = 0;
  v.v64 = 0;
  return v;
}

void BM_ValueCopyReal(benchmark::State& state) {
  Setup();
  RValue a = Undefined(), b = Undefined();
  RValue_InitReal(&a, 1.5);
  for (auto _ : state) {
    RValue_Assign(&b, &a);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_ValueCopyReal);

void BM_ValueAssignString(benchmark::State& state) {
  Setup();
  RValue a = Undefined(), b = Undefined(), c = Undefined();
  RValue_SetString(&a, "some text");
  RValue_SetString(&c, "other text");
  for (auto _ : state) {
    RValue_Assign(&b, &a);
    RValue_Assign(&b, &c);
    benchmark::DoNotOptimize(b);
  }
  RValue_Destroy(&a);
  RValue_Destroy(&b);
  RValue_Destroy(&c);
}
BENCHMARK(BM_ValueAssignString);

void BM_StringConcat(benchmark::State& state) {
  Setup();
  RValue piece = Undefined();
  RValue_SetString(&piece, "abcdefgh");
  for (auto _ : state) {
    RValue s = Undefined();
    RValue_SetString(&s, "");
    for (int i = 0; i < state.range(0); ++i) String_Concat(&s, &piece);
    benchmark::DoNotOptimize(s);
    RValue_Destroy(&s);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  RValue_Destroy(&piece);
}
BENCHMARK(BM_StringConcat)->Arg(16)->Arg(256);

void BM_ArrayWriteOwned(benchmark::State& state) {
  Setup();
  RValue a = Undefined();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) RValue_InitReal(RValue_ArrayElementForWrite(&a, i), i);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ArrayWriteOwned);

void BM_ArrayWriteCopyOnWrite(benchmark::State& state) {
  Setup();
  RValue a = Undefined();
  for (int i = 0; i < 1000; ++i) RValue_InitReal(RValue_ArrayElementForWrite(&a, i), i);
  XevObjectBase* owner = g_pCurrentSelf;
  RValue other = Undefined();
  RValue holder;
  XevObjectBase* writer = RValue_SetNewPlainObject(&holder, 0);
  for (auto _ : state) {
    RValue b = Undefined();
    RValue_Assign(&b, &a);  // share
    g_pCurrentSelf = writer;
    RValue_InitReal(RValue_ArrayElementForWrite(&b, 0), -1);  // detaches: copies 1000 elements
    g_pCurrentSelf = owner;
    RValue_Assign(&other, &b);
    RValue_Destroy(&b);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  // Let the copies go.
  GC_CollectPass(4, 1, true);
}
BENCHMARK(BM_ArrayWriteCopyOnWrite);

}  // namespace
