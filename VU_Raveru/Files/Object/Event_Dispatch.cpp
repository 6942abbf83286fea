#include "VU_Raveru/Files/Object/Event_Dispatch.h"

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Code/Code_Script.h"

int32_t g_EventDispatchDepth = 0;

namespace {
// Types that pass while a room change is pending: Create, Destroy, Alarm,
// Other and PreCreate.
constexpr uint32_t kPendingTypes = 0x4087;

// Event type of a running timeline moment.
constexpr int32_t TIMELINE_EVENT_TYPE = 100000;

bool IsInstance(const CInstance* self) { return self && self->m_kind == OBJECT_KIND_INSTANCE; }

// The current event values, given back on every exit (an exception that a
// script catches further out must not leave them behind).
class EventValuesScope {
 public:
  EventValuesScope(int32_t type, int32_t number, int32_t object)
      : m_type(g_CurrentEventType), m_number(g_CurrentEventNumber), m_object(g_CurrentEventObject) {
    g_CurrentEventType = type;
    g_CurrentEventNumber = number;
    g_CurrentEventObject = object;
  }
  ~EventValuesScope() {
    g_CurrentEventType = m_type;
    g_CurrentEventNumber = m_number;
    g_CurrentEventObject = m_object;
  }
  EventValuesScope(const EventValuesScope&) = delete;
  EventValuesScope& operator=(const EventValuesScope&) = delete;

 private:
  int32_t m_type, m_number, m_object;
};

// A handler's scope: its event values and one level of dispatch depth.
class DispatchScope : public EventValuesScope {
 public:
  using EventValuesScope::EventValuesScope;
  ~DispatchScope() { --g_EventDispatchDepth; }
};

// Steps shared by both dispatch forms: handler lookup, depth guard, run.
void RunHandler(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number) {
  CObject* object = Object_Find(objectIndex);
  if (!object) return;
  CEvent* handler = object->FindEvent(type, number);
  if (!handler) return;
  if (++g_EventDispatchDepth > EVENT_DISPATCH_DEPTH_LIMIT) {
    Error_Report("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    --g_EventDispatchDepth;
    return;
  }
  DispatchScope scope(type, number, handler->m_ownerObjectIndex);
  if (handler->m_pCode) handler->Execute(self, other);
}
}  // namespace

bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number, bool force) {
  const bool instance = IsInstance(self);
  if (!instance) {
    Error_Report("Attempt to dispatch event on non-instance object");
    // Nothing to dispatch on.
    if (!self) return false;
  }
  if (!g_pCurrentRoom) return false;
  const uint32_t flags = instance ? self->m_instFlags : 0;
  if (type != EVENT_TYPE_CLEAN_UP) {
    const bool forced = force || (flags & INSTFLAG_COLLISION_SPACE_1) != 0;
    if (!forced && New_Room != ROOM_CHANGE_NONE) {
      const bool outlives = (flags & INSTFLAG_PERSISTENT) != 0 || g_pCurrentRoom->m_persistent;
      const bool passes = type >= 0 && type <= 14 && ((kPendingTypes >> type) & 1) != 0;
      if (!outlives || !passes) return false;
    }
  } else if (g_fErrorOccurred || !(flags & INSTFLAG_CREATE_STARTED)) {
    return false;
  }
  RunHandler(self, other, objectIndex, type, number);
  return true;
}

void PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number) {
  RunHandler(self, other, objectIndex, type, number);
}

bool PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number) {
  if (!self) return false;
  try {
    // A struct has no object: PerformEvent reports it.
    return PerformEvent(self, other, IsInstance(self) ? self->i_objectIndex : -1, type, number, false);
  } catch (XevQTXException& e) {
    Error_UnhandledException(XevQTXException::GetValue(&e));
  }
}

void PerformEventAll(int32_t type, int32_t number) {
  if (New_Room != ROOM_CHANGE_NONE || !g_pCurrentRoom) return;
  CInstance* instance = RoomList_First();
  while (instance) {
    if (!(instance->m_instFlags & (INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED)))
      PerformEvent(instance, instance, instance->i_objectIndex, type, number, false);
    instance = instance->m_pNext;
  }
}

void PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment) {
  if (New_Room != ROOM_CHANGE_NONE) return;
  CTimeLine* timeline = TimeLine_GetByIndex(timelineIndex);
  if (!timeline) return;
  TimeLineEntry entry = timeline->GetMomentEntry(moment);
  if (entry == 0) return;
  EventValuesScope scope(TIMELINE_EVENT_TYPE, timeline->GetMomentTime(moment), timelineIndex);
  if (TimeLineEntry_IsScript(entry)) {
    int32_t script = TimeLineEntry_Script(entry);
    RValue result = RValue_Undefined();
    Script_Run(script > 99999 ? script : script + 100000, self, other, 0, &result, nullptr);
    RValue_Destroy(&result);
  } else if (CEvent* event = TimeLineEntry_Event(entry)) {
    event->Execute(self, other);
  }
}

void Event_Quit() {}

void EventDispatch_InstallHooks() {
  EventPasses_InstallHooks();
  g_RunHooks.PerformEventAll = PerformEventAll;
  g_RunHooks.PerformInstanceEvent = [](CInstance* self, CInstance* other, int32_t type, int32_t number) {
    PerformInstanceEvent(self, other, type, number);
  };
}
