#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "support/Runtime.h"

namespace {

class GCTest : public RuntimeTest {
 protected:
  static bool InSet(int generation, XevObjectBase* obj) {
    return g_GCGenerations[generation].m_remembered.Contains(obj);
  }
};

TEST_F(GCTest, StoringAYoungStructIntoTheGlobalObjectRemembersBoth) {
  XevObjectBase* young = NewStruct();
  ASSERT_EQ(young->m_generation, 0);
  ASSERT_EQ(g_pGlobalObject->m_generation, 4);
  g_pGlobalObject->AddMemberObject("young", young);
  EXPECT_TRUE(InSet(0, young));
  EXPECT_TRUE(young->m_flags & OBJFLAG_REMEMBERED);
  for (int g = 1; g <= 3; ++g) EXPECT_TRUE(InSet(g, g_pGlobalObject)) << g;
  EXPECT_EQ(g_pGlobalObject->m_flags & 0x60, 0x60u);
}

TEST_F(GCTest, StoringAnOlderObjectIntoAYoungerOneRemembersNothing) {
  XevObjectBase* young = NewStruct();
  XevObjectBase* old = NewStruct();
  old->m_generation = 3;
  young->AddMemberObject("old", old);
  for (int g = 0; g < 5; ++g) {
    EXPECT_FALSE(InSet(g, old));
    EXPECT_FALSE(InSet(g, young));
  }
}

TEST_F(GCTest, UnreachableCyclesDieAndRootedObjectsLive) {
  XevObjectBase* a = NewStruct();
  XevObjectBase* b = NewStruct();
  a->AddMemberObject("next", b);
  b->AddMemberObject("next", a);
  XevObjectBase* stored = NewStruct();
  g_pGlobalObject->AddMemberObject("stored", stored);
  XevObjectBase* rooted = NewStruct();
  GC_AddRoot(rooted);
  XevObjectBase* child = NewStruct();
  stored->AddMemberObject("child", child);  // young into young: reached by marking
  CWeakRef* wa = Watch(a);
  CWeakRef* wb = Watch(b);
  CWeakRef* wStored = Watch(stored);
  CWeakRef* wRooted = Watch(rooted);
  CWeakRef* wChild = Watch(child);
  Collect(0);
  EXPECT_EQ(wa->m_pTarget, nullptr);
  EXPECT_EQ(wb->m_pTarget, nullptr);
  EXPECT_EQ(wStored->m_pTarget, stored);
  EXPECT_EQ(wRooted->m_pTarget, rooted);
  EXPECT_EQ(wChild->m_pTarget, child);
  // A full collection reaches the same verdict.
  Collect(4);
  EXPECT_EQ(wStored->m_pTarget, stored);
  EXPECT_EQ(wChild->m_pTarget, child);
  // Dropping the reference lets it go.
  RValue undef;
  RValue_InitUndefined(&undef);
  undef.flags = 0;
  g_pGlobalObject->AddMember("stored", &undef);
  GC_RemoveRoot(rooted);
  Collect(4);
  EXPECT_EQ(wStored->m_pTarget, nullptr);
  EXPECT_EQ(wChild->m_pTarget, nullptr);
  EXPECT_EQ(wRooted->m_pTarget, nullptr);
}

TEST_F(GCTest, ArraysKeepTheirElementsAlive) {
  Value holder;
  XevObjectBase* element = NewStruct();
  RValue_InitObject(RValue_ArrayElementForWrite(&holder, 3), element);
  g_pGlobalObject->AddMember("array", &holder);
  CWeakRef* w = Watch(element);
  Collect(4);
  EXPECT_EQ(w->m_pTarget, element);
}

// Whichever of two dead holders the collector frees first, neither touches
// what the other one held after it is gone.
TEST_F(GCTest, DeadStructsAndArraysHoldingEachOthersArraysAreFreedInAnyOrder) {
  for (bool structFirst : {true, false}) {
    Value arr, inner;
    XevObjectBase* holder = structFirst ? NewStruct() : nullptr;
    RValue_MakeArray(&inner, 1);
    RValue_Assign(RValue_ArrayElementForWrite(&arr, 0), &inner);
    if (!holder) holder = NewStruct();
    holder->AddMember("a", &arr);
    holder->AddMember("b", &inner);
    CWeakRef* w = Watch(holder);
    RValue_Clear(&arr);
    RValue_Clear(&inner);
    const int32_t objects = g_GCObjectTable.m_count;
    Collect(4);  // arrays made outside a container are remembered by the young sets
    EXPECT_EQ(w->m_pTarget, nullptr) << structFirst;
    EXPECT_EQ(g_GCObjectTable.m_count, objects - 3) << structFirst;
  }
}

TEST_F(GCTest, ObjectsMadeDuringAPassSurviveIt) {
  // Begin a pass by hand: the epoch moves on and marking is under way.
  ++g_GCEpoch;
  g_GCState = 1;
  g_GCCollectedGeneration = 0;
  g_GCMarkLimit = 0;
  XevObjectBase* during = NewStruct();
  EXPECT_EQ(during->m_creationEpoch, g_GCEpoch);
  CWeakRef* w = Watch(during);
  GC_CollectPass(0, 1, true);  // finishes the pass: sweep and free
  EXPECT_EQ(g_GCState, 0);
  EXPECT_EQ(w->m_pTarget, during);
  // The next pass frees it.
  Collect(0);
  EXPECT_EQ(w->m_pTarget, nullptr);
}

TEST_F(GCTest, TheBarrierQueuesAYoungObjectStoredIntoAMarkedContainer) {
  XevObjectBase* container = NewStruct();
  g_pGlobalObject->AddMemberObject("container", container);
  XevObjectBase* late = NewStruct();
  CWeakRef* w = Watch(late);
  // Begin a pass by hand so that marking is under way.
  ++g_GCEpoch;
  g_GCState = 1;
  g_GCCollectedGeneration = 0;
  g_GCMarkLimit = 0;
  container->m_markEpoch = g_GCEpoch;
  container->AddMemberObject("late", late);
  EXPECT_TRUE(late->m_flags & OBJFLAG_QUEUED);
  g_GCState = 0;
  g_GCMarkLimit = 5;
  late->m_flags &= ~OBJFLAG_QUEUED;
  Collect(0);
  EXPECT_EQ(w->m_pTarget, late);
}

bool g_disposeCalled = false;
void Dispose(RValue* result, CInstance*, CInstance*, int, RValue*) { g_disposeCalled = true; }

TEST_F(GCTest, ADeadStructGetsOneDisposeCallBeforeItIsFreed) {
  g_fGameRunning = true;
  XevObjectBase* obj = NewStruct();
  obj->AddMemberObject("@@Dispose@@", Function_CreateNative(Dispose, 0, false));
  CWeakRef* w = Watch(obj);
  Collect(0);
  EXPECT_TRUE(g_disposeCalled);
  EXPECT_EQ(g_GCState, 2);
  EXPECT_EQ(w->m_pTarget, obj);
  EXPECT_TRUE(obj->m_flags & OBJFLAG_DISPOSED);
  g_GCState = 0;
  g_disposeCalled = false;
  Collect(0);
  EXPECT_FALSE(g_disposeCalled);
  EXPECT_EQ(w->m_pTarget, nullptr);
  g_fGameRunning = false;
}

int g_failingDisposeCalls = 0;
void FailingDispose(RValue*, CInstance*, CInstance*, int, RValue*) {
  ++g_failingDisposeCalls;
  Error_Report("dispose failed");
}

// A dispose method that fails reports like any script error (thrown, with
// the game's names loaded): the collector is left between passes, the
// object keeps its mark, and the next pass frees it without a second call.
TEST_F(GCTest, AFailingDisposeMethodLeavesTheCollectorWhole) {
  g_fGameRunning = true;
  Variable_SetNamesLoaded(true);
  XevObjectBase* obj = NewStruct();
  obj->AddMemberObject("@@Dispose@@", Function_CreateNative(FailingDispose, 0, false));
  CWeakRef* w = Watch(obj);
  // Once from the pass itself, once through the scheduler.
  EXPECT_THROW(Collect(0), XevQTXException);
  EXPECT_EQ(g_GCState, 2);
  EXPECT_TRUE(obj->m_flags & OBJFLAG_DISPOSED);
  EXPECT_EQ(w->m_pTarget, obj);
  g_GCState = 0;
  obj->m_flags &= ~OBJFLAG_DISPOSED;
  EXPECT_THROW(GC_Collect(0), XevQTXException);
  Variable_SetNamesLoaded(false);
  EXPECT_EQ(g_failingDisposeCalls, 2);
  EXPECT_EQ(g_GCState, 0);
  EXPECT_TRUE(obj->m_flags & OBJFLAG_DISPOSED);
  EXPECT_EQ(w->m_pTarget, obj);
  Collect(0);
  EXPECT_EQ(g_failingDisposeCalls, 2);
  EXPECT_EQ(w->m_pTarget, nullptr);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"dispose failed", "dispose failed"}));
  g_fGameRunning = false;
}

// After the name tables are made anew (a relaunch) the dispose name may
// have another id: the collector finds it again.
TEST_F(GCTest, DisposeMethodsAreFoundAfterTheNameTablesAreMadeAnew) {
  g_fGameRunning = true;
  for (int round = 0; round < 2; ++round) {
    if (round == 1) {
      Variable_ResetNames();
      Variable_FindOrAdd("a name that comes first now");
    }
    XevObjectBase* obj = NewStruct();
    obj->AddMemberObject("@@Dispose@@", Function_CreateNative(Dispose, 0, false));
    g_disposeCalled = false;
    Collect(0);
    EXPECT_TRUE(g_disposeCalled) << round;
    EXPECT_TRUE(obj->m_flags & OBJFLAG_DISPOSED) << round;
    g_GCState = 0;
    Collect(0);  // the second pass frees it
  }
  g_fGameRunning = false;
}

TEST_F(GCTest, BackgroundBatchesReleaseStringsOnTheMainThread) {
  g_GCMultithreaded = true;
  Value s;
  RValue_SetString(&s, "kept by a dead struct");
  XevObjectBase* dead = NewStruct();
  dead->AddMember("s", &s);
  Value arr;
  RValue_Assign(RValue_ArrayElementForWrite(&arr, 0), &s);
  dead->AddMember("a", &arr);
  ASSERT_EQ(s->pStr->m_refCount, 3);
  GC_CollectPass(0, 1, false);
  while (g_GCState == 1) GC_CollectPass(0, 1, false);
  // The dead struct went to the batch; its string waits for the main thread.
  EXPECT_EQ(s->pStr->m_refCount, 3);
  GC_FinishBackgroundBatch();
  EXPECT_EQ(s->pStr->m_refCount, 2);  // the array still holds its element
  EXPECT_EQ(arr->pArr->m_refCount, 1);
  EXPECT_EQ(g_pGCFreeBatch != nullptr, true);
}

TEST_F(GCTest, SparseSlotsAreCompactedWithoutPromotion) {
  std::vector<XevObjectBase*> keep;
  std::vector<int32_t> before;
  for (int i = 0; i < 60; ++i) {
    XevObjectBase* obj = NewStruct();
    if (i % 10 == 9) {
      g_pGlobalObject->AddMemberObject(("k" + std::to_string(i)).c_str(), obj);
      keep.push_back(obj);
      before.push_back(obj->m_slot);
    }
  }
  Collect(1);
  bool moved = false;
  for (size_t i = 0; i < keep.size(); ++i) {
    XevObjectBase* obj = keep[i];
    EXPECT_EQ(obj->m_generation, 0);  // no promotion below generation 2
    EXPECT_EQ(g_GCObjectTable.m_pObjects[obj->m_slot], obj);
    EXPECT_TRUE(g_GCObjectTable.IsOccupied(obj->m_slot));
    EXPECT_LE(obj->m_slot, before[i]);
    moved |= obj->m_slot < before[i];
  }
  EXPECT_TRUE(moved);
}

TEST_F(GCTest, ACollectionOfGenerationTwoPromotesTheYoungest) {
  XevObjectBase* young = NewStruct();
  g_pGlobalObject->AddMemberObject("young", young);
  Collect(2);
  EXPECT_EQ(young->m_generation, 1);
  EXPECT_EQ(g_GCGenerations[0].m_remembered.m_numUsed, 0);
  EXPECT_TRUE(InSet(1, young));
}

// A pass of generation 2 whose promoted generation holds no slot and
// frees nothing: the free range it leaves starts inside the table, so the
// next object finds a slot at once.
TEST_F(GCTest, APassWithNothingToCompactLeavesAFreeRangeInTheTable) {
  XevObjectBase* young = NewStruct();
  g_pGlobalObject->AddMemberObject("young", young);
  Collect(2);
  ASSERT_EQ(young->m_generation, 1);
  Collect(2);
  const GCObjectTable& t = g_GCObjectTable;
  ASSERT_EQ(t.m_numRanges, 1);
  EXPECT_GE(t.m_pRanges[0], 0);
  EXPECT_LE(t.m_pRanges[0], t.m_capacity);
  XevObjectBase* next = NewStruct();
  EXPECT_GE(next->m_slot, 0);
  EXPECT_LT(next->m_slot, t.m_capacity);
  EXPECT_EQ(t.m_pObjects[next->m_slot], next);
}

TEST_F(GCTest, PoppingMoreRootsThanPushedLeavesAnEmptyStack) {
  GC_PushRoot(g_pGlobalObject);
  EXPECT_EQ(GC_RootStackTop(), g_pGlobalObject);
  EXPECT_EQ(GC_PopRoots(5), 0);
  EXPECT_EQ(GC_RootStackTop(), nullptr);
}

}  // namespace
