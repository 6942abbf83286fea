#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Function/Function_GC.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/VariableMap.h"
#include "support/Runtime.h"
#include "support/Values.h"

namespace {

class GCScheduleTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // One slice always finishes a pass, so scheduled passes complete in
    // the call that starts them.
    g_GCTargetFrameTime = 10000000;
  }
  void TearDown() override {
    GC_StopThread();
    RuntimeTest::TearDown();
  }

  // Keeps count structs alive through members of the global object.
  static void KeepStructs(int count) {
    static int n = 0;
    for (int i = 0; i < count; ++i) g_pGlobalObject->AddMemberObject(("kept" + std::to_string(n++)).c_str(), NewStruct());
  }
  static void SetUndefined(RValue* slot) {
    RValue undef;
    RValue_InitUndefined(&undef);
    undef.flags = 0;
    RValue_Assign(slot, &undef);
  }
  // Polls until the background thread has finished every handed batch.
  static bool WaitForBatchesDone(int milliseconds = 3000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (GC_BatchesDone() != GC_BatchesRequested()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(GCScheduleTest, WithCollectEveryFrameOffOnlyGcCollectRuns) {
  CWeakRef* w = Watch(NewStruct());
  GC_Enable(false);
  EXPECT_FALSE(GC_IsEnabled());
  int32_t epoch = g_GCEpoch;
  GC_Collect(-1);
  GC_Collect(-1);
  EXPECT_EQ(g_GCEpoch, epoch);
  EXPECT_EQ(g_GCFrame, 0);
  EXPECT_NE(w->m_pTarget, nullptr);

  GC_RequestCollect();
  EXPECT_EQ(g_GCNextGeneration, 3);
  GC_Collect(-1);
  EXPECT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(g_GCCollectedGeneration, 3);
  EXPECT_EQ(g_GCGenerationCollected, 3);
  EXPECT_EQ(g_GCState, 0);
  EXPECT_EQ(w->m_pTarget, nullptr);
  EXPECT_EQ(g_GCFrame, 1);
  EXPECT_FALSE(GC_IsEnabled());

  // The request is used up.
  epoch = g_GCEpoch;
  GC_Collect(-1);
  EXPECT_EQ(g_GCEpoch, epoch);
  EXPECT_FALSE(g_GCPassCompleted);
}

TEST_F(GCScheduleTest, AGcCollectRequestDropsAPassInProgress) {
  // A pass of generation 0 left in progress.
  ++g_GCEpoch;
  g_GCState = 1;
  g_GCCollectedGeneration = 0;
  g_GCMarkLimit = 0;
  GC_RequestCollect();
  GC_Collect(-1);
  EXPECT_EQ(g_GCCollectedGeneration, 3);
  EXPECT_EQ(g_GCState, 0);
  EXPECT_TRUE(g_GCPassCompleted);
}

struct PickCase {
  const char* name;
  int32_t k;
  int32_t marked, freed;
  int32_t refMarked, refFreed;
  float refYield;
  int64_t passTime;
  int64_t belowPassTime;  // pass time of generation k - 1
  int32_t expectedNext;
  float expectedYield;
};

TEST_F(GCScheduleTest, TheNextGenerationFollowsThePassStatistics) {
  const PickCase cases[] = {
      {"small pass", 0, 150, 10, 0, 0, 0.0f, 300, -1, 0, 0.0f},
      {"small at both limits", 0, 200, 10, 0, 0, 4096.0f, 500, -1, 0, 4096.0f},
      {"marked over the limit", 0, 201, 10, 0, 0, 4096.0f, 500, -1, 1, 4096.0f * 1.1f},
      {"time over the limit", 0, 200, 10, 0, 0, 4096.0f, 501, -1, 1, 4096.0f * 1.1f},
      {"survivors grew", 1, 300, 0, 100, 50, -1.0f, 100, -1, 2, -1.0f},
      {"survivors grew twice exactly", 1, 300, 200, 100, 50, -1.0f, 100, -1, 0, -1.0f},
      {"zero reference yield", 0, 300, 10, 0, 0, 0.0f, 100, -1, 1, 0.0f},
      {"yield dropped", 0, 1000, 400, 0, 0, 1.0f, 100, -1, 1, 1.1f},
      {"yield held", 0, 1000, 400, 0, 0, 0.5f, 100, -1, 0, 0.55f},
      {"yield at the floor", 0, 250, 1000, 0, 0, 4096.0f, 100, -1, 0, 4096.0f * 1.1f},
      {"slow against the generation below", 1, 300, 10, 0, 0, -1.0f, 300, 100, 2, -1.0f},
      {"twice the generation below", 1, 300, 10, 0, 0, -1.0f, 200, 100, 0, -1.0f},
      {"below took no time", 2, 300, 10, 0, 0, -1.0f, 300, 0, 0, -1.0f},
      {"generation 2 deeper", 2, 300, 0, 100, 50, 4096.0f, 100, -1, 3, 4096.0f},
      {"generation 3 deeper stays 3", 3, 300, 0, 100, 50, 4096.0f, 100, -1, 3, 4096.0f},
      {"generation 3 ignores the yield", 3, 300, 10, 0, 0, 0.0f, 100, -1, 0, 0.0f},
      {"generation 4 deeper is 3", 4, 300, 0, 100, 50, 4096.0f, 100, -1, 3, 4096.0f},
  };
  for (const PickCase& c : cases) {
    for (GCGeneration& gen : g_GCGenerations) {
      gen.Reset();
      gen.m_passTime = -1;
    }
    GCGeneration& gen = g_GCGenerations[c.k];
    gen.m_marked = c.marked;
    gen.m_freed = c.freed;
    gen.m_refMarked = c.refMarked;
    gen.m_refFreed = c.refFreed;
    gen.m_refYield = c.refYield;
    gen.m_passTime = c.passTime;
    if (c.k > 0) g_GCGenerations[c.k - 1].m_passTime = c.belowPassTime;
    g_GCNextGeneration = -7;
    EXPECT_EQ(GC_PickNextGeneration(c.k), c.expectedNext) << c.name;
    EXPECT_EQ(g_GCNextGeneration, c.expectedNext) << c.name;
    EXPECT_FLOAT_EQ(gen.m_refYield, c.expectedYield) << c.name;
    if (c.k >= 3 && c.expectedNext == 3) {
      EXPECT_EQ(g_GCGenerations[3].m_refMarked, g_GCGenerations[3].m_marked) << c.name;
    }
  }
}

TEST_F(GCScheduleTest, ScheduledPassesGoDeeperUpToGenerationThree) {
  KeepStructs(250);  // every pass marks more than the small-pass limit
  g_GCFrame = 10;
  for (int32_t g : {2, 3}) {
    // Collected in the previous collector frame, with a tiny reference
    // survivor count: the survivors grew.
    g_GCGenerations[g].m_lastPassFrame = g_GCFrame - 1;
    g_GCGenerations[g].m_refMarked = 1;
    g_GCGenerations[g].m_refFreed = 0;
  }
  g_GCNextGeneration = 2;
  GC_Collect(-1);
  ASSERT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(g_GCGenerationCollected, 2);
  EXPECT_GT(g_GCGenerations[2].m_marked, 200);
  EXPECT_EQ(g_GCNextGeneration, 3);

  g_GCGenerations[3].m_lastPassFrame = g_GCFrame - 1;
  GC_Collect(-1);
  ASSERT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(g_GCGenerationCollected, 3);
  EXPECT_EQ(g_GCNextGeneration, 3);
  EXPECT_EQ(g_GCGenerations[3].m_refMarked, g_GCGenerations[3].m_marked);
  EXPECT_EQ(g_GCFrame, 12);
}

TEST_F(GCScheduleTest, DroppingAGenerationTwoStructReachesGenerationThree) {
  XevObjectBase* old = NewStruct();
  old->m_generation = 2;
  g_pGlobalObject->AddMemberObject("old", old);
  SetUndefined(g_pGlobalObject->FindMember("old"));
  EXPECT_EQ(g_GCLostReferenceGeneration, 2);

  GC_Collect(-1);
  ASSERT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(g_GCCollectedGeneration, 3);
  EXPECT_EQ(g_GCLostReferenceGeneration, -1);
  EXPECT_EQ(g_GCNextGeneration, 0);  // a small pass

  // The hint is used once.
  GC_Collect(-1);
  EXPECT_EQ(g_GCCollectedGeneration, 0);
}

TEST_F(GCScheduleTest, LostReferencesOfYoungObjectsAndNullAreHarmless) {
  GC_NoteLostReference(nullptr);
  EXPECT_EQ(g_GCLostReferenceGeneration, -1);
  XevObjectBase* young = NewStruct();
  GC_NoteLostReference(young);
  EXPECT_EQ(g_GCLostReferenceGeneration, 0);
  young->m_generation = 3;
  GC_NoteLostReference(young);
  young->m_generation = 1;
  GC_NoteLostReference(young);
  EXPECT_EQ(g_GCLostReferenceGeneration, 3);
  g_GCNextGeneration = 0;
  GC_Collect(-1);
  EXPECT_EQ(g_GCCollectedGeneration, 3);  // min(3 + 1, 3)
}

TEST_F(GCScheduleTest, ACollectionOfAGivenGenerationFinishesNow) {
  KeepStructs(100);
  g_GCTargetFrameTime = 0;  // a scheduled pass would be cut into slices
  GC_Collect(1);
  EXPECT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(g_GCGenerationCollected, 1);
  EXPECT_EQ(g_GCState, 0);
}

TEST_F(GCScheduleTest, AFullCollectionDoesNothingHeadless) {
  ASSERT_TRUE(g_fHeadless);
  CWeakRef* w = Watch(NewStruct());
  int32_t epoch = g_GCEpoch;
  GC_CollectFull();
  EXPECT_EQ(g_GCEpoch, epoch);
  EXPECT_NE(w->m_pTarget, nullptr);
  EXPECT_EQ(g_GCFrame, 0);

  g_fHeadless = false;
  GC_Enable(false);
  GC_CollectFull();
  EXPECT_EQ(w->m_pTarget, nullptr);
  EXPECT_EQ(g_GCGenerationCollected, 4);
  EXPECT_FALSE(GC_IsEnabled());  // forced on for the call only
}

TEST_F(GCScheduleTest, StatsReportTheLastPassOnlyInItsFrame) {
  KeepStructs(3);
  Watch(NewStruct());  // one dead struct
  GC_Collect(0);
  ASSERT_TRUE(g_GCPassCompleted);
  GCStats stats;
  GC_GetStats(&stats);
  EXPECT_EQ(stats.objects_touched, g_GCGenerations[0].m_marked);
  EXPECT_GT(stats.objects_touched, 3);
  EXPECT_EQ(stats.objects_collected, 1);
  EXPECT_GE(stats.traversal_time, 0);
  EXPECT_EQ(stats.gc_frame, 1);
  EXPECT_EQ(stats.generation_collected, 0);
  EXPECT_EQ(stats.num_generations, 5);
  int32_t total = 0;
  for (int32_t n : stats.num_objects_in_generation) total += n;
  EXPECT_EQ(total, g_GCObjectTable.m_count);
  EXPECT_GE(stats.num_objects_in_generation[4], 2);  // global object and root container

  // A frame without a completed pass.
  g_GCGenerations[0].m_passTime = 77;
  GC_Enable(false);
  GC_Collect(-1);
  GC_GetStats(&stats);
  RValue result;
  RValue_InitUndefined(&result);
  result.flags = 0;
  GC_StatsToStruct(&result);
  ASSERT_EQ(RValue_Kind(&result), static_cast<uint32_t>(VALUE_OBJECT));
  XevObjectBase* s = result.pObj;
  struct Expect {
    const char* name;
    double value;
  } const expected[] = {
      {"objects_touched", 0}, {"objects_collected", 0}, {"traversal_time", 0}, {"gc_frame", 1},
      {"generation_collected", 0}, {"num_generations", 5},
  };
  for (const Expect& e : expected) {
    RValue* member = s->FindMember(e.name);
    ASSERT_NE(member, nullptr) << e.name;
    EXPECT_EQ(RValue_ToReal(member), e.value) << e.name;
  }
  ASSERT_NE(s->FindMember("collection_time"), nullptr);
  RValue* counts = s->FindMember("num_objects_in_generation");
  ASSERT_NE(counts, nullptr);
  ASSERT_EQ(RValue_Kind(counts), static_cast<uint32_t>(VALUE_ARRAY));
  ASSERT_EQ(RefArray_GetLength(counts->pArr), 5);
  for (int32_t g = 0; g < 5; ++g)
    EXPECT_EQ(RValue_ToReal(RValue_ArrayElementOrNull(counts, g)), stats.num_objects_in_generation[g]) << g;
  RValue_Destroy(&result);
}

TEST_F(GCScheduleTest, SettingsOfTheScriptBuiltins) {
  EXPECT_TRUE(g_GCCollectEveryFrame);
  EXPECT_EQ(GC_GetTargetFrameTime(), 10000000);
  GC_SetTargetFrameTime(-2500);
  EXPECT_EQ(GC_GetTargetFrameTime(), -2500);
  struct {
    const char* command;
    bool handled;
    bool multithreaded;
  } const events[] = {
      {"MultithreadGCOn", true, true},
      {"multithreadgcoff", false, true},
      {"MultithreadGCOff", true, false},
      {"ErrorOnWarning", false, false},
      {nullptr, false, false},
  };
  for (const auto& e : events) {
    EXPECT_EQ(GC_DebugEvent(e.command), e.handled) << (e.command ? e.command : "null");
    EXPECT_EQ(g_GCMultithreaded, e.multithreaded) << (e.command ? e.command : "null");
  }
}

TEST_F(GCScheduleTest, TheBuiltinsReachTheSettings) {
  GC_AddBuiltins();
  auto call = [](const char* name, RValue* args, int argc, RValue* result) {
    int32_t index = Function_FindBuiltin(name);
    ASSERT_GE(index, 0) << name;
    const char* found = nullptr;
    TRoutine routine = nullptr;
    int32_t count = -2;
    Function_GetInfo(index, &found, &routine, &count);
    ASSERT_NE(routine, nullptr) << name;
    EXPECT_EQ(count, argc) << name;
    routine(result, nullptr, nullptr, argc, args);
  };
  Value result;
  RValue arg = testvalues::Bool(false);
  call("gc_enable", &arg, 1, &result);
  EXPECT_FALSE(g_GCCollectEveryFrame);
  call("gc_is_enabled", nullptr, 0, &result);
  EXPECT_EQ(RValue_Kind(&result), static_cast<uint32_t>(VALUE_REAL));
  EXPECT_EQ(result->val, 0.0);

  arg = testvalues::Real(-750);
  call("gc_target_frame_time", &arg, 1, &result);
  // Registered with one argument, which the body does not read.
  call("gc_get_target_frame_time", &arg, 1, &result);
  EXPECT_EQ(RValue_Kind(&result), static_cast<uint32_t>(VALUE_INT64));
  EXPECT_EQ(result->v64, -750);

  KeepStructs(2);
  call("gc_collect", nullptr, 0, &result);
  EXPECT_TRUE(g_GCCollectRequest);
  EXPECT_EQ(g_GCNextGeneration, 3);
  GC_Collect(-1);
  EXPECT_EQ(g_GCGenerationCollected, 3);

  call("gc_get_stats", nullptr, 0, &result);
  ASSERT_EQ(RValue_Kind(&result), static_cast<uint32_t>(VALUE_OBJECT));
  EXPECT_NE(result->pObj->FindMember("num_objects_in_generation"), nullptr);
  EXPECT_GT(RValue_ToReal(result->pObj->FindMember("objects_touched")), 0.0);
}

TEST_F(GCScheduleTest, ResetClearsTheScheduleAndTheStatistics) {
  KeepStructs(5);
  GC_Collect(2);
  GC_Collect(-1);
  ASSERT_GT(g_GCFrame, 0);
  g_GCNextGeneration = 2;
  int32_t lastFrame = g_GCGenerations[2].m_lastPassFrame;
  ASSERT_GE(lastFrame, 0);
  GC_Reset();
  EXPECT_EQ(g_GCNextGeneration, 0);
  EXPECT_EQ(g_GCFrame, 0);
  for (const GCGeneration& gen : g_GCGenerations) {
    EXPECT_EQ(gen.m_marked, 0);
    EXPECT_EQ(gen.m_refMarked, 0);
    EXPECT_FLOAT_EQ(gen.m_refYield, 4096.0f);
    EXPECT_EQ(gen.m_remembered.m_numUsed, 0);
  }
  EXPECT_EQ(g_GCGenerations[2].m_lastPassFrame, lastFrame);  // kept
}

TEST_F(GCScheduleTest, SparseRememberedSetsBelowTheNextGenerationShrink) {
  // Forty live structs, remembered in generation 0 through the barrier.
  auto& set = g_GCGenerations[0].m_remembered;
  std::vector<XevObjectBase*> objs;
  for (int i = 0; i < 40; ++i) {
    objs.push_back(NewStruct());
    g_pGlobalObject->AddMemberObject(("o" + std::to_string(i)).c_str(), objs.back());
  }
  for (int i = 0; i < 38; ++i) set.Remove(objs[i]);
  ASSERT_GE(set.m_curSize, 64);
  auto& above = g_GCGenerations[2].m_remembered;
  for (XevObjectBase* o : objs) above.Insert(o, o);
  for (int i = 0; i < 38; ++i) above.Remove(objs[i]);
  int32_t aboveSize = above.m_curSize;
  g_GCNextGeneration = 1;
  GC_Collect(-1);
  EXPECT_EQ(set.m_curSize, 16);       // 2 used of 64: rebuilt at max(16, 3)
  EXPECT_EQ(above.m_curSize, aboveSize);  // not below the collected generation
}

// ---------------------------------------------------------------------------
// Background thread

TEST_F(GCScheduleTest, TheBackgroundThreadFreesABatchAndTheMainThreadFinishesIt) {
  GC_StartThread();
  ASSERT_NE(g_pGCThread, nullptr);
  GC_StartThread();  // once only
  g_GCMultithreaded = true;

  Value s;
  RValue_SetString(&s, "held by dead things");
  XevObjectBase* dead = NewStruct();
  dead->AddMember("s", &s);
  Value arr;
  GC_PushRoot(dead);  // the array is made for the struct, not for the global object
  RValue_Assign(RValue_ArrayElementForWrite(&arr, 0), &s);
  GC_PopRoots(1);
  dead->AddMember("a", &arr);
  RValue_Destroy(&arr);
  RValue_InitUndefined(&arr);
  ASSERT_EQ(s->pStr->m_refCount, 3);

  GC_Collect(-1);
  ASSERT_TRUE(g_GCPassCompleted);
  EXPECT_TRUE(g_GCBackgroundUsed);
  EXPECT_EQ(GC_BatchesRequested(), 1u);
  // Only the background thread can finish it: this thread just waits.
  ASSERT_TRUE(WaitForBatchesDone());
  EXPECT_EQ(g_DeferredPools[OBJECT_KIND_STRUCT], dead);
  EXPECT_EQ(g_DeferredFreeList.m_numArrays, 1);  // the array holder waits for the next batch
  EXPECT_EQ(g_DeferredFreeList.m_numValues, 3);  // the two member slots and the element
  EXPECT_EQ(s->pStr->m_refCount, 3);             // strings are released on the main thread only

  int32_t recycled = g_numRecycledSlots;
  GC_FinishBackgroundBatch();
  EXPECT_EQ(s->pStr->m_refCount, 1);
  EXPECT_EQ(g_DeferredPools[OBJECT_KIND_STRUCT], nullptr);
  EXPECT_EQ(g_ObjectPools[OBJECT_KIND_STRUCT], dead);
  EXPECT_EQ(g_numRecycledSlots, recycled + 2);
  EXPECT_EQ(g_DeferredFreeList.m_numValues, 0);

  // The next hand-over deletes the waiting array holder first.
  Watch(NewStruct());
  GC_Collect(-1);
  ASSERT_TRUE(g_GCPassCompleted);
  EXPECT_EQ(GC_BatchesRequested(), 2u);
  ASSERT_TRUE(WaitForBatchesDone());
  EXPECT_EQ(g_DeferredFreeList.m_numArrays, 0);

  // The pass after waits for and finishes the batch before its sweep.
  GC_Collect(0);
  EXPECT_FALSE(g_GCBackgroundUsed);  // finishing now frees on this thread
  EXPECT_EQ(g_DeferredPools[OBJECT_KIND_STRUCT], nullptr);
  EXPECT_EQ(GC_BatchesDone(), 2u);
}

TEST_F(GCScheduleTest, FramesOfChurnWithTheThreadLoseNothingThatIsKept) {
  GC_StartThread();
  g_GCMultithreaded = true;
  g_GCTargetFrameTime = 50;  // passes may spread over frames
  Value text;
  RValue_SetString(&text, "shared");
  XevObjectBase* keep = NewStruct();
  g_pGlobalObject->AddMemberObject("keep", keep);
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 40; ++i) {
      XevObjectBase* obj = NewStruct();
      obj->AddMember("t", &text);
      GC_PushRoot(obj);
      Value arr;
      RValue_Assign(RValue_ArrayElementForWrite(&arr, 1), &text);
      GC_PopRoots(1);
      obj->AddMember("a", &arr);
      if (i == 0) keep->AddMemberObject("last", obj);  // one survivor per frame, replacing the last
    }
    GC_Collect(-1);
  }
  GC_CollectFull();  // headless: nothing
  GC_Collect(4);
  GC_WaitForBackgroundBatch();
  GC_FinishBackgroundBatch();
  // Only the kept struct's string and array element still hold the text.
  XevObjectBase* last = keep->FindMember("last")->pObj;
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(RValue_GetString(last->FindMember("t")), "shared");
  EXPECT_EQ(text->pStr->m_refCount, 3);
  GC_Shutdown();
}

TEST_F(GCScheduleTest, AFullCollectionWaitsForTheBackgroundBatch) {
  GC_StartThread();
  g_GCMultithreaded = true;
  g_fHeadless = false;
  XevObjectBase* dead = NewStruct();
  GC_Collect(-1);
  ASSERT_TRUE(g_GCBackgroundUsed);
  GC_CollectFull();
  EXPECT_FALSE(GC_BackgroundBatchPending());
  EXPECT_EQ(g_DeferredPools[OBJECT_KIND_STRUCT], nullptr);
  bool pooled = false;
  for (XevObjectBase* o = g_ObjectPools[OBJECT_KIND_STRUCT]; o; o = o->m_pPoolNext) pooled |= o == dead;
  EXPECT_TRUE(pooled);
}

TEST_F(GCScheduleTest, ShutdownStopsTheThreadAndForgetsTheEngineRoots) {
  GC_StartThread();
  CThread* thread = g_pGCThread;
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->m_running.load());
  g_GCMultithreaded = true;
  NewStruct();
  GC_Collect(-1);
  XevObjectBase* global = g_pGlobalObject;
  auto start = std::chrono::steady_clock::now();
  GC_Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(g_pGCThread, nullptr);
  EXPECT_FALSE(GC_BackgroundBatchPending());
  EXPECT_EQ(g_pGlobalObject, nullptr);
  EXPECT_EQ(g_pGlobalRootContainer, nullptr);
  EXPECT_FALSE(g_GCGenerations[4].m_remembered.Contains(global));
  EXPECT_FALSE(g_GCGenerations[3].m_remembered.Contains(global));

  // Without the thread a hand-over is freed at once.
  GlobalObject_Create(0);
  NewStruct();
  uint32_t requested = GC_BatchesRequested();
  GC_Collect(-1);
  EXPECT_EQ(GC_BatchesRequested(), requested + 1);
  EXPECT_EQ(GC_BatchesDone(), GC_BatchesRequested());
}

}  // namespace
