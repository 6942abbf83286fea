// The per-frame event passes of the Update: step passes, alarms, the
// time-source step, outside-room and boundary events with their view
// variants, asynchronous events, the HTTP pass with its deferred calls, and
// the one-frame pause event. Main thread, under the frame's main lock.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"

class CInstance;
struct InstanceBBox;

// Step pass kinds.
constexpr int32_t STEP_KIND_STEP = 0;
constexpr int32_t STEP_KIND_BEGIN = 1;
constexpr int32_t STEP_KIND_END = 2;

// Reads the event pass counter and advances it; the pass delivers only to
// instances whose event stamp is not above the value read.
int64_t EventPass_Begin();

// Calls fn for every instance of every object listed for event (type,
// number), objects in index order, instances in the order they joined
// their object, skipping instances with a skip flag and those made after
// the pass stamp.
template <typename Fn>
void EventPass_ForEachListed(int32_t type, int32_t number, int64_t stamp, uint32_t skip, Fn fn) {
  int32_t count = 0;
  const int32_t* objects = ObjectLists_Get(type, number, &count);
  for (int32_t i = 0; i < count; ++i) {
    CObject* object = Object_Find(objects[i]);
    if (!object) continue;
    ObjectInstanceNode* node = object->m_ownInstances.m_pHead;
    while (node) {
      ObjectInstanceNode* next = node->m_pNext;
      CInstance* instance = node->m_pInstance;
      if (instance && !(instance->m_instFlags & skip) && instance->m_eventStamp <= stamp) fn(instance);
      node = next;
    }
  }
}

void StepPass(int32_t kind);
void AlarmPass();
void TimelinePass();
void TimeSourceStep();
void OutsidePass();
// Asynchronous event (7, number); 60..80 without 65 and 76..79.
void AsyncPass(int32_t number);
void HttpPass();

// Appends a call of function with one argument: the value of jsonText
// parsed as JSON (undefined when null). The text is the queue's to free.
void QueueDeferredCall(const RValue* function, char* jsonText);
// Calls waiting in the deferred queue.
int32_t DeferredCall_Count();
// Parser of the deferred calls' JSON texts (true on success); until one is
// set, an argument text is not parsed and the argument stays undefined.
extern bool (*g_pDeferredCallJsonParser)(RValue* value, const char* text);

void RegisterPauseEvent();
void PauseEventStep();
// True for one frame after each registration (os_is_paused).
bool PauseEvent_IsPaused();
// Both pause flags back to false.
void PauseEvent_Reset();

// Bounding box of an instance whose sprite or mask names an existing
// sprite (recomputed first when dirty); false when it has none. Asks the
// sprite collision source unless replaced.
extern bool (*g_pEventPassInstanceBox)(CInstance* instance, InstanceBBox* box);
// The four corners (x0, y0, ..., x3, y3) of view v's camera rectangle in
// the room, brought up to date first; false when the view has no camera.
extern bool (*g_pEventPassViewCamera)(int32_t view, float corners[8]);

// Puts the passes into the frame's hook table, makes the time-source
// roots and routes the HTTP layer's events through AsyncPass.
void EventPasses_InstallHooks();
