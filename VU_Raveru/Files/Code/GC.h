// The generational, incremental collector of script objects: generations
// with remembered sets, the write barrier, the root stack and the pass.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Platform/VariableMap.h"

class XevObjectBase;
class GCArrayThing;

constexpr int GC_NUM_GENERATIONS = 5;

struct GCGeneration {
  CHashMap<XevObjectBase*, XevObjectBase*, CHashMapPointerHash> m_remembered{16};
  XevObjectBase** m_pRoots = nullptr;
  int32_t m_numRoots = 0;
  int32_t m_rootCapacity = 0;
  int32_t m_acceptedGeneration = 0;
  int32_t m_lowestSlot = 2147483647;
  int32_t m_highestSlot = -1;
  int32_t m_lastPassFrame = -1;
  int32_t m_refMarked = 0;
  int32_t m_refFreed = 0;
  int32_t m_marked = 0;
  int32_t m_freed = 0;
  float m_refYield = 4096.0f;
  int32_t m_prevAge = 0;
  int32_t m_age = 0;
  int32_t m_refGeneration = 0;
  int64_t m_passTime = -1;
  int64_t m_prevPassTime = -1;

  void Remember(XevObjectBase* obj);
  void RememberContainer(XevObjectBase* obj);
  void Forget(XevObjectBase* obj);
  void IncludeSlot(int32_t slot) {
    if (slot < m_lowestSlot) m_lowestSlot = slot;
    if (slot > m_highestSlot) m_highestSlot = slot;
  }
  void PushRoot(XevObjectBase* obj, bool forced);
  void ClearRoots() { m_numRoots = 0; }
  void Reset();
};
extern GCGeneration g_GCGenerations[GC_NUM_GENERATIONS];

// Collector globals.
extern int32_t g_GCEpoch;
extern int32_t g_GCState;  // 0 idle, 1 pass in progress, 2 abandoned after dispose calls
extern int32_t g_GCCollectedGeneration;
extern int32_t g_GCMarkLimit;
extern bool g_GCForce;
extern int32_t g_GCNewObjectGeneration;
extern bool g_GCEnabled;
extern int32_t g_GCMarkedThisPass;

// Scheduler-side state read by the pass.
extern bool g_GCMultithreaded;
extern bool g_GCBackgroundUsed;
extern int64_t g_GCTargetFrameTime;
extern bool g_GCPassCompleted;
extern int32_t g_GCLostReferenceGeneration;
extern int64_t g_GCBackgroundCollectionTime;
extern int64_t g_GCLastPassDuration;

// Frame pacing facts the pass reads to size its budget (set by the frame
// loop; zero when there is no pacing).
extern bool g_GCFramePacingActive;
extern int64_t g_GCTimeLeftInFrame;
extern int64_t g_GCPreviousFrameTail;

// Engine-held objects that are extra roots while a room is active.
extern bool g_GCRoomActive;
extern XevObjectBase* g_pLayerScriptInstance;
extern XevObjectBase* g_pCameraManagerObject;
extern XevObjectBase* g_pDebuggerInstance;
// Called by every slice of a pass after the engine-held roots: pushes the
// objects that running interpreted code holds (its value stacks, locals and
// call frames) onto the generation's root list. Null when nothing runs.
extern void (*g_pGCStackRootsHook)(GCGeneration* generation);

void GC_WriteBarrier(XevObjectBase* container, XevObjectBase* value);
void GC_PushRoot(XevObjectBase* obj);
int32_t GC_PopRoots(int32_t n);
XevObjectBase* GC_RootStackTop();
int32_t GC_RootStackDepth();
void GC_RestoreRootStackDepth(int32_t depth);
void GC_AddRoot(XevObjectBase* obj);
void GC_RemoveRoot(XevObjectBase* obj);
void GC_ForgetObject(XevObjectBase* obj);
void GC_NoteLostReference(XevObjectBase* obj);

// The variable id of "@@Dispose@@", -1 while no such name exists; looked
// up once for each set of name tables.
int32_t GC_DisposeVariableId();

void XevObjectBase_PushToMarkStack(XevObjectBase* obj, bool forced, XevObjectBase* container);
void RValue_MarkForGC(const RValue* v, XevObjectBase* container);

// One pass, or one slice of a pass.
void GC_CollectPass(int32_t generation, int32_t frame, bool finishNow);

// Background freeing (the thread itself belongs to the scheduler).
struct DeferredFreeList {
  RValue* m_pSlotHead = nullptr;
  RValue* m_pSlotTail = nullptr;
  int32_t m_numSlots = 0;  // slots on the chain
  RValue** m_pValues = nullptr;
  uint8_t* m_pValueMarks = nullptr;
  int32_t m_valueCapacity = 0;
  int32_t m_numValues = 0;
  GCArrayThing** m_pArrays = nullptr;
  int32_t m_arrayCapacity = 0;
  int32_t m_numArrays = 0;

  void AddValue(RValue* v, bool isVariableSlot);
  void AddSlot(RValue* slot);
  void AddArray(GCArrayThing* thing);
};
extern DeferredFreeList g_DeferredFreeList;

// Objects handed to the background thread by the last sweep.
extern XevObjectBase** g_pGCFreeBatch;
extern int32_t g_GCFreeBatchCount;
extern int32_t g_GCFreeBatchCapacity;

// Background batch hand-over (GC_Schedule.cpp): whether a handed batch is
// still being freed, waiting for it, finishing it on the main thread and
// handing the filled batch to the background thread.
bool GC_BackgroundBatchPending();
void GC_WaitForBackgroundBatch();
void GC_FinishBackgroundBatch();
void GC_HandOverBatch();

// Microsecond clock used by the pass.
int64_t GC_NowMicroseconds();
// Time at which the current frame began (frame loop), for the record of
// a pass that does nothing.
extern int64_t g_GCFrameStartTime;
extern int64_t g_GCTimeSinceFrameStart;
