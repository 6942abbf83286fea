#include "VU_Raveru/Files/Code/GC_Schedule.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/Mutex.h"

// Settings and state shared with the pass.
bool g_GCMultithreaded = true;
bool g_GCBackgroundUsed = true;
int64_t g_GCTargetFrameTime = 100;
bool g_GCPassCompleted = false;
int32_t g_GCLostReferenceGeneration = -1;
int64_t g_GCBackgroundCollectionTime = 0;  // written by both threads, atomically

bool g_GCCollectEveryFrame = true;
bool g_GCCollectRequest = false;
bool g_GCLostReferenceHints = true;
int32_t g_GCNextGeneration = 0;
int32_t g_GCGenerationCollected = 0;
int32_t g_GCFrame = 0;

CThread* g_pGCThread = nullptr;

namespace {
Mutex* g_pGCTermMutex = nullptr;

// Batch handshake: "requested" is written by the main thread only, "done"
// by whichever thread frees the batch (the background thread while it
// runs); release stores, acquire loads.
uint32_t g_batchesRequested = 0;
uint32_t g_batchesDone = 0;
// Objects of g_pGCFreeBatch handed to the thread with the last request.
int32_t g_handedBatchCount = 0;

// Upper bound of the background thread's cycle.
constexpr int64_t kMaxCycleMicroseconds = 40000;

// Frees the handed batch: the arrays of the previous batch first (their
// elements were released by the main thread meanwhile), then every object
// of this one, whose strings and arrays wait in the deferred-free list.
void RunBatch() {
  DeferredFreeList* list = &g_DeferredFreeList;
  for (int32_t i = list->m_numArrays - 1; i >= 0; --i) {
    GCArrayThing* thing = list->m_pArrays[i];
    if (!thing) {
      Console_Printf("NULL array found in free list\n");
      continue;
    }
    if (!thing->m_pArray) Console_Printf("Array in free list is malformed\n");
    delete thing;
  }
  list->m_numArrays = 0;
  for (int32_t i = 0; i < g_handedBatchCount; ++i) g_pGCFreeBatch[i]->DiscardDeferred(false, list);
  __atomic_store_n(&g_batchesDone, __atomic_load_n(&g_batchesDone, __ATOMIC_RELAXED) + 1, __ATOMIC_RELEASE);
}

bool StopRequested(CThread* thread) {
  thread->m_pTermMutex->Lock();
  bool stop = thread->m_terminate;
  thread->m_pTermMutex->Unlock();
  return stop;
}

uint32_t GC_ThreadMain(void* arg) {
  CThread* self = static_cast<CThread*>(arg);
  bool firstCycle = true;
  bool hadDeadline = false;
  int64_t previousStart = 0;
  double sleep = 0.0;
  while (!StopRequested(self)) {
    int64_t now = Timer_GetMicroseconds();
    bool hasDeadline = false;
    int64_t deadline = 0;
    if (!firstCycle) {
      double fps = g_GameClock.GetFPS();
      if (fps < 2.0) fps = 1.0;
      int64_t frame = static_cast<int64_t>(1000000.0 / fps);
      int64_t d = GC_BackgroundBatchPending() ? now - previousStart : frame;
      deadline = now + std::min({d, frame, kMaxCycleMicroseconds});
      hasDeadline = true;
    }
    if (GC_BackgroundBatchPending()) RunBatch();
    if (hasDeadline) {
      int64_t after = Timer_GetMicroseconds();
      __atomic_store_n(&g_GCBackgroundCollectionTime, after - now, __ATOMIC_RELAXED);
      if (!hadDeadline) {
        sleep = 0.0;
        hadDeadline = true;
      } else {
        // Follow the slack slowly upwards, drop quickly when it shrinks.
        double slack = static_cast<double>(deadline - after);
        double x = slack * 0.7;
        if (sleep > x)
          sleep = x;
        else
          sleep += (slack - sleep) * 0.02;
        if (sleep < 0.0) sleep = 0.0;
      }
      Timer_Sleep(static_cast<int64_t>(sleep), false);
    }
    previousStart = now;
    firstCycle = false;
  }
  return 0;
}

// Rebuilds remembered sets below generation `below` that are mostly empty.
void ShrinkSparseRememberedSets(int32_t below) {
  for (int32_t k = 0; k < below && k < GC_NUM_GENERATIONS; ++k) {
    auto& set = g_GCGenerations[k].m_remembered;
    if (set.m_curSize > 16 && set.m_numUsed * 16 < set.m_curSize) set.Shrink(16);
  }
}
}  // namespace

// ---------------------------------------------------------------------------
// Batch hand-over

bool GC_BackgroundBatchPending() {
  uint32_t done = __atomic_load_n(&g_batchesDone, __ATOMIC_ACQUIRE);
  uint32_t requested = __atomic_load_n(&g_batchesRequested, __ATOMIC_ACQUIRE);
  return static_cast<int32_t>(requested - done) > 0;
}

void GC_WaitForBackgroundBatch() {
  while (GC_BackgroundBatchPending()) sched_yield();
}

uint32_t GC_BatchesRequested() { return __atomic_load_n(&g_batchesRequested, __ATOMIC_ACQUIRE); }
uint32_t GC_BatchesDone() { return __atomic_load_n(&g_batchesDone, __ATOMIC_ACQUIRE); }

void GC_HandOverBatch() {
  g_handedBatchCount = g_GCFreeBatchCount;
  __atomic_store_n(&g_batchesRequested, g_batchesRequested + 1, __ATOMIC_RELEASE);
  // Without the thread the batch is freed here and now.
  if (!g_pGCThread) RunBatch();
}

void GC_FinishBackgroundBatch() {
  for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
    if (!g_DeferredPools[kind]) continue;
    XevObjectBase* tail = g_DeferredPoolTails[kind];
    tail->m_pPoolNext = g_ObjectPools[kind];
    if (g_ObjectPools[kind]) g_ObjectPools[kind]->m_pPoolPrev = tail;
    g_ObjectPools[kind] = g_DeferredPools[kind];
    g_DeferredPools[kind] = nullptr;
    g_DeferredPoolTails[kind] = nullptr;
  }
  DeferredFreeList* list = &g_DeferredFreeList;
  for (int32_t i = list->m_numValues - 1; i >= 0; --i) {
    if (i >= 8) __builtin_prefetch(list->m_pValues[i - 8], 1);
    RValue* v = list->m_pValues[i];
    switch (v->kind & KIND_MASK) {
      case VALUE_ARRAY:
        if (g_fCopyOnWrite && v->pArr) --v->pArr->m_refCount;
        break;
      case VALUE_STRING:
        RValue_Release(v);
        break;
      default:
        Console_Printf("Invalid rval found in decref list\n");
        break;
    }
    v->kind = VALUE_UNSET;
    v->v64 = 0;
    if (list->m_pValueMarks[i] == 1) list->AddSlot(v);
  }
  if (list->m_pSlotHead) {
    *reinterpret_cast<RValue**>(list->m_pSlotTail) = g_pRecycledSlots;
#if defined(DRU_SANITIZE)
    for (RValue* s = list->m_pSlotHead; s != g_pRecycledSlots;) {
      RValue* next = *reinterpret_cast<RValue**>(s);
      VariableSlot_Poison(s);
      s = next;
    }
#endif
    g_pRecycledSlots = list->m_pSlotHead;
    g_numRecycledSlots += list->m_numSlots;
  }
  g_GCFreeBatchCount = 0;
  list->m_pSlotHead = list->m_pSlotTail = nullptr;
  list->m_numSlots = 0;
  list->m_numValues = 0;
}

// ---------------------------------------------------------------------------
// Background thread

void GC_StartThread() {
  if (g_pGCThread) return;
  Mutex* termMutex = new Mutex("TermMutex");
  CThread* thread = new CThread();
  thread->m_pTermMutex = termMutex;
  thread->m_passSelf = true;
  if (!thread->Start(GC_ThreadMain, nullptr, "GC Thread", THREAD_PRIORITY_KIND_NORMAL)) {
    // Batches keep being freed on the main thread.
    thread->Close();
    delete thread;
    delete termMutex;
    return;
  }
  g_pGCTermMutex = termMutex;
  g_pGCThread = thread;
}

void GC_StopThread() {
  CThread* thread = g_pGCThread;
  if (!thread) return;
  GC_WaitForBackgroundBatch();
  g_pGCTermMutex->Lock();
  thread->m_terminate = true;
  g_pGCTermMutex->Unlock();
  thread->Join();
  thread->Close();
  delete thread;
  g_pGCThread = nullptr;
  delete g_pGCTermMutex;
  g_pGCTermMutex = nullptr;
}

// ---------------------------------------------------------------------------
// Scheduling

void GC_NoteLostReference(XevObjectBase* obj) {
  if (obj && obj->m_generation > g_GCLostReferenceGeneration) g_GCLostReferenceGeneration = obj->m_generation;
}

int32_t GC_PickNextGeneration(int32_t k) {
  GCGeneration& gen = g_GCGenerations[k];
  bool deeper = false;
  if (!(gen.m_marked <= GC_SMALL_PASS_MARKED && gen.m_passTime <= GC_SMALL_PASS_TIME)) {
    // Survivors grew well beyond the reference point.
    double r = 0.0;
    int32_t refLive = gen.m_refMarked - gen.m_refFreed;
    if (refLive > 0) r = static_cast<double>(gen.m_marked - gen.m_freed) / refLive;
    if (r > GC_SURVIVOR_GROWTH_LIMIT) deeper = true;
    // The yield dropped well below the reference yield.
    if (!deeper && k < 3 && gen.m_marked > 0) {
      float y = gen.m_refYield;
      if (y == 0.0f) {
        deeper = true;
      } else if (y > 0.0f) {
        double f = static_cast<double>(gen.m_freed) / gen.m_marked;
        gen.m_refYield = static_cast<float>(y * GC_YIELD_DECAY);
        if (f < GC_YIELD_FLOOR && f / y < GC_YIELD_DROP_RATIO) deeper = true;
      }
    }
    // The pass took far longer than one of the generation below.
    if (!deeper && (k == 1 || k == 2) && g_GCGenerations[k - 1].m_passTime >= 1) {
      double ratio = static_cast<double>(gen.m_passTime) / static_cast<double>(g_GCGenerations[k - 1].m_passTime);
      if (ratio > GC_PASS_TIME_RATIO_LIMIT) deeper = true;
    }
  }
  if (!deeper) {
    g_GCNextGeneration = 0;
  } else {
    g_GCNextGeneration = k + 1;
    if (g_GCNextGeneration >= 4) {
      g_GCNextGeneration = 3;
      g_GCGenerations[3].m_refMarked = g_GCGenerations[3].m_marked;
    }
  }
  return g_GCNextGeneration;
}

void GC_Collect(int32_t generation) {
  g_GCPassCompleted = false;
  if (!g_GCEnabled) return;
  if (!g_GCCollectEveryFrame && !g_GCCollectRequest) return;

  bool finishNow = false;
  if (g_GCCollectRequest || generation >= 0) {
    g_GCState = 0;  // a pass in progress is dropped
    finishNow = true;
  }
  g_GCCollectRequest = false;

  if (g_GCState == 0) {
    if (generation >= 0) {
      g_GCNextGeneration = generation;
    } else if (g_GCLostReferenceHints) {
      g_GCNextGeneration = std::max(g_GCNextGeneration, std::min(g_GCLostReferenceGeneration + 1, 3));
      g_GCLostReferenceGeneration = -1;
    }
    ShrinkSparseRememberedSets(g_GCNextGeneration);
  }

  // A dispose method that fails throws out of the pass after it ended as
  // after any dispose call: the next frame starts a new pass all the same.
  struct AfterDisposeCalls {
    bool done = false;
    ~AfterDisposeCalls() {
      if (done || g_GCState != 2) return;
      g_GCGenerationCollected = g_GCNextGeneration;
      g_GCState = 0;
      ++g_GCFrame;
    }
  } afterThrow;
  GC_CollectPass(g_GCNextGeneration, g_GCFrame, finishNow);
  afterThrow.done = true;

  if (g_GCState == 1) return;
  if (g_GCState == 2) {
    // Dispose methods ran: the next frame starts a new pass of the same
    // generation.
    g_GCGenerationCollected = g_GCNextGeneration;
    g_GCState = 0;
    ++g_GCFrame;
    return;
  }
  if (g_GCPassCompleted) {
    int32_t k = g_GCNextGeneration;
    g_GCGenerationCollected = k;
    GC_PickNextGeneration(k);
  }
  ++g_GCFrame;
}

void GC_CollectFull() {
  if (g_fHeadless) return;
  GC_CollectAll();
}

void GC_CollectAll() {
  if (!g_GCEnabled) return;
  bool everyFrame = g_GCCollectEveryFrame;
  g_GCCollectEveryFrame = true;
  GC_Collect(4);
  g_GCCollectEveryFrame = everyFrame;
  if (g_GCBackgroundUsed) {
    GC_WaitForBackgroundBatch();
    GC_FinishBackgroundBatch();
  }
}

void GC_Reset() {
  GC_WaitForBackgroundBatch();
  GC_FinishBackgroundBatch();
  g_GCNextGeneration = 0;
  g_GCFrame = 0;
  for (GCGeneration& gen : g_GCGenerations) gen.Reset();
}

void GC_Shutdown() {
  GC_WaitForBackgroundBatch();
  GC_FinishBackgroundBatch();
  // Nothing is handed over any more; the thread must not outlive the
  // structures it frees into.
  GC_StopThread();
  if (g_pGlobalObject) GC_ForgetObject(g_pGlobalObject);
  g_pGlobalObject = nullptr;
  g_pGlobalRootContainer = nullptr;
  SharedPrototypes_Forget();
}

// ---------------------------------------------------------------------------
// Script-facing cores

void GC_Enable(bool collectEveryFrame) { g_GCCollectEveryFrame = collectEveryFrame; }

bool GC_IsEnabled() { return g_GCCollectEveryFrame; }

void GC_RequestCollect() {
  g_GCCollectRequest = true;
  g_GCNextGeneration = 3;
}

void GC_SetTargetFrameTime(int64_t microseconds) { g_GCTargetFrameTime = microseconds; }

int64_t GC_GetTargetFrameTime() { return g_GCTargetFrameTime; }

void GC_GetStats(GCStats* stats) {
  memset(stats, 0, sizeof(*stats));
  int32_t g = g_GCGenerationCollected;
  if (g_GCPassCompleted && g >= 0 && g < GC_NUM_GENERATIONS) {
    const GCGeneration& gen = g_GCGenerations[g];
    stats->objects_touched = gen.m_marked;
    stats->objects_collected = gen.m_freed;
    stats->traversal_time = gen.m_passTime;
  }
  stats->collection_time = __atomic_load_n(&g_GCBackgroundCollectionTime, __ATOMIC_RELAXED);
  stats->gc_frame = g_GCFrame;
  stats->generation_collected = g;
  stats->num_generations = GC_NUM_GENERATIONS;
  const GCObjectTable& table = g_GCObjectTable;
  for (int32_t slot = 0; slot < table.m_capacity; ++slot) {
    if (!table.IsOccupied(slot)) continue;
    int32_t objectGeneration = table.m_pObjects[slot]->m_generation;
    if (objectGeneration >= 0 && objectGeneration < GC_NUM_GENERATIONS)
      ++stats->num_objects_in_generation[objectGeneration];
  }
}

void GC_StatsToStruct(RValue* result) {
  GCStats stats;
  GC_GetStats(&stats);
  XevObjectBase* obj = RValue_SetNewPlainObject(result, 8);
  obj->AddMemberReal("objects_touched", static_cast<double>(stats.objects_touched));
  obj->AddMemberReal("objects_collected", static_cast<double>(stats.objects_collected));
  obj->AddMemberReal("traversal_time", static_cast<double>(stats.traversal_time));
  obj->AddMemberReal("collection_time", static_cast<double>(stats.collection_time));
  obj->AddMemberReal("gc_frame", stats.gc_frame);
  obj->AddMemberReal("generation_collected", stats.generation_collected);
  obj->AddMemberReal("num_generations", stats.num_generations);
  RValue counts;
  RValue_InitUndefined(&counts);
  counts.flags = 0;
  RValue_MakeArray(&counts, GC_NUM_GENERATIONS);
  for (int32_t g = 0; g < GC_NUM_GENERATIONS; ++g)
    RValue_AssignReal(RValue_ArrayElementForWrite(&counts, g), stats.num_objects_in_generation[g]);
  obj->AddMember("num_objects_in_generation", &counts);
  RValue_Destroy(&counts);
}

bool GC_DebugEvent(const char* command) {
  if (!command) return false;
  if (strcmp(command, "MultithreadGCOn") == 0) {
    g_GCMultithreaded = true;
    return true;
  }
  if (strcmp(command, "MultithreadGCOff") == 0) {
    g_GCMultithreaded = false;
    return true;
  }
  return false;
}
