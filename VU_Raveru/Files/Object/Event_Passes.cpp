#include "VU_Raveru/Files/Object/Event_Passes.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Instance_PathState.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Sprite/Sprite_Collision.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"
#include "VU_Raveru/Platform/ProfilerScope.h"

bool (*g_pDeferredCallJsonParser)(RValue* value, const char* text) = nullptr;
namespace {
// An instance has a box when its sprite or its mask names a sprite the
// collision source knows; a dirty box is brought up to date first.
bool SpriteInstanceBox(CInstance* instance, InstanceBBox* box) {
  SpriteCollisionInfo info;
  if (!Sprite_GetCollisionInfo(instance->sprite_index, &info) && !Sprite_GetCollisionInfo(instance->mask_index, &info))
    return false;
  if (instance->m_instFlags & INSTFLAG_BBOX_DIRTY) instance->ComputeBoundingBox(true);
  *box = instance->m_bbox;
  return true;
}
}  // namespace

bool (*g_pEventPassInstanceBox)(CInstance* instance, InstanceBBox* box) = SpriteInstanceBox;
bool (*g_pEventPassViewCamera)(int32_t view, float corners[8]) = nullptr;

namespace {
constexpr uint32_t kSkipFlags = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
constexpr uint32_t kUiLayer = INSTFLAG_COLLISION_SPACE_1;

// Calls fn on every instance of the objects listed for (type, number) that
// the pass may deliver to: own lists, object-index order, join order.

struct DeferredCall {
  DeferredCall* m_pNext;
  RValue m_function;
  RValue m_argument;
};
DeferredCall* s_pDeferredHead = nullptr;
DeferredCall* s_pDeferredTail = nullptr;

bool s_fPauseRegistered = false;
bool s_fPausedThisFrame = false;

// View geometry of the outside pass: bounds and, with a camera, corners
// oriented so that the inside of every edge has a non-negative side.
struct ViewShape {
  bool m_camera = false;
  float m_cx[4] = {}, m_cy[4] = {};
  float m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;

  float Side(int32_t k, float px, float py) const {
    int32_t n = (k + 1) & 3;
    float ex = m_cx[n] - m_cx[k], ey = m_cy[n] - m_cy[k];
    return (py - m_cy[k]) * ex - (px - m_cx[k]) * ey;
  }
  bool ContainsPoint(float px, float py) const {
    for (int32_t k = 0; k < 4; ++k)
      if (Side(k, px, py) < 0) return false;
    return true;
  }
  // Some edge has every box corner strictly outside it.
  bool BoxWhollyOutside(const float bx[4], const float by[4]) const {
    for (int32_t k = 0; k < 4; ++k) {
      bool allOut = true;
      for (int32_t c = 0; c < 4 && allOut; ++c) allOut = Side(k, bx[c], by[c]) < 0;
      if (allOut) return true;
    }
    return false;
  }
  bool BoxCrossesEdge(const float bx[4], const float by[4]) const {
    if (BoxWhollyOutside(bx, by)) return false;
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t c = 0; c < 4; ++c)
        if (Side(k, bx[c], by[c]) < 0) return true;
    return false;
  }
};

ViewShape MakeViewShape(int32_t v) {
  ViewShape shape;
  float corners[8];
  if (!g_pEventPassViewCamera || !g_pEventPassViewCamera(v, corners)) return shape;
  shape.m_camera = true;
  for (int32_t k = 0; k < 4; ++k) {
    shape.m_cx[k] = corners[2 * k];
    shape.m_cy[k] = corners[2 * k + 1];
  }
  // Orient the corners so the inside is on the non-negative side.
  float area = 0;
  for (int32_t k = 0; k < 4; ++k) {
    int32_t n = (k + 1) & 3;
    area += shape.m_cx[k] * shape.m_cy[n] - shape.m_cx[n] * shape.m_cy[k];
  }
  if (area > 0) {
    std::swap(shape.m_cx[1], shape.m_cx[3]);
    std::swap(shape.m_cy[1], shape.m_cy[3]);
  }
  float minX = shape.m_cx[0], maxX = minX, minY = shape.m_cy[0], maxY = minY;
  for (int32_t k = 1; k < 4; ++k) {
    minX = std::min(minX, shape.m_cx[k]);
    maxX = std::max(maxX, shape.m_cx[k]);
    minY = std::min(minY, shape.m_cy[k]);
    maxY = std::max(maxY, shape.m_cy[k]);
  }
  shape.m_minX = std::trunc(minX);
  shape.m_maxX = std::trunc(maxX);
  shape.m_minY = std::trunc(minY);
  shape.m_maxY = std::trunc(maxY);
  return shape;
}

bool InstanceBox(CInstance* instance, InstanceBBox* box) {
  return g_pEventPassInstanceBox && g_pEventPassInstanceBox(instance, box);
}

void BoxCorners(const InstanceBBox& b, float x[4], float y[4]) {
  x[0] = b.left, y[0] = b.top;
  x[1] = b.right, y[1] = b.top;
  x[2] = b.right, y[2] = b.bottom;
  x[3] = b.left, y[3] = b.bottom;
}

bool BoxOutsideBounds(const InstanceBBox& b, const ViewShape& s) {
  return b.right < s.m_minX || b.left > s.m_maxX || b.bottom < s.m_minY || b.top > s.m_maxY;
}

void OutsideViewEvent(CInstance* instance, int32_t v, const ViewShape& shape) {
  InstanceBBox box;
  bool fire;
  if (InstanceBox(instance, &box)) {
    if (BoxOutsideBounds(box, shape)) {
      fire = true;
    } else if (shape.m_camera) {
      float bx[4], by[4];
      BoxCorners(box, bx, by);
      fire = shape.BoxWhollyOutside(bx, by);
    } else {
      fire = false;
    }
  } else {
    float x = instance->x, y = instance->y;
    fire = shape.m_camera ? !shape.ContainsPoint(x, y)
                          : (x < shape.m_minX || x > shape.m_maxX || y < shape.m_minY || y > shape.m_maxY);
  }
  if (fire) PerformInstanceEvent(instance, instance, EVENT_TYPE_OTHER, 40 + v);
}

void BoundaryViewEvent(CInstance* instance, int32_t v, const ViewShape& shape) {
  InstanceBBox box;
  if (!InstanceBox(instance, &box) || BoxOutsideBounds(box, shape)) return;
  bool fire;
  if (shape.m_camera) {
    float bx[4], by[4];
    BoxCorners(box, bx, by);
    fire = shape.BoxCrossesEdge(bx, by);
  } else {
    bool strictlyInside = box.left > shape.m_minX && box.right < shape.m_maxX && box.top > shape.m_minY &&
                          box.bottom < shape.m_maxY;
    fire = !strictlyInside;
  }
  if (fire) PerformInstanceEvent(instance, instance, EVENT_TYPE_OTHER, 50 + v);
}

void BeginStepHook() { StepPass(STEP_KIND_BEGIN); }
void StepHook() { StepPass(STEP_KIND_STEP); }
void EndStepHook() { StepPass(STEP_KIND_END); }
}  // namespace

int64_t EventPass_Begin() { return g_EventPassCounter++; }

void StepPass(int32_t kind) {
  ProfilerScope scope(6, 4);
  int64_t stamp = EventPass_Begin();
  EventPass_ForEachListed(EVENT_TYPE_STEP, kind, stamp, kSkipFlags,
                [kind](CInstance* instance) { PerformInstanceEvent(instance, instance, EVENT_TYPE_STEP, kind); });
}

void AlarmPass() {
  ProfilerScope scope(6, 8);
  int64_t stamp = EventPass_Begin();
  for (int32_t i = 0; i < 12; ++i) {
    EventPass_ForEachListed(EVENT_TYPE_ALARM, i, stamp, kSkipFlags, [i](CInstance* instance) {
      int32_t value = instance->GetAlarm(i);
      if (value < 0) return;
      instance->SetAlarm(i, value - 1);
      if (instance->GetAlarm(i) == 0) PerformInstanceEvent(instance, instance, EVENT_TYPE_ALARM, i);
    });
  }
}

void TimelinePass() {
  if (!g_pCurrentRoom) return;
  int64_t stamp = EventPass_Begin();
  CInstance* instance = RoomList_First();
  while (instance) {
    CInstance* next = instance->m_pNext;
    auto* state = static_cast<CInstancePathState*>(instance->m_pPathState);
    if (!(instance->m_instFlags & kSkipFlags) && instance->m_eventStamp <= stamp &&
        (instance->m_instFlags & INSTFLAG_TIMELINE_RUNNING) && state && state->timeline_index >= 0) {
      int32_t index = state->timeline_index;
      CTimeLine* timeline = TimeLine_GetByIndex(index);
      if (timeline && timeline->GetMomentCount() > 0) {
        const float p = state->timeline_position, q = state->timeline_positionprevious;
        const float s = state->timeline_speed, target = p + s;
        if (s == 0) {
          int32_t end = timeline->FirstMomentAtOrAfter(p);
          for (int32_t m = timeline->FirstMomentAtOrAfter(q); m < end; ++m)
            PerformTimelineMoment(instance, instance, index, m);
        } else if (s > 0) {
          int32_t end = timeline->FirstMomentAtOrAfter(target);
          for (int32_t m = timeline->FirstMomentAtOrAfter(p); m < end; ++m)
            PerformTimelineMoment(instance, instance, index, m);
        } else {
          int32_t end = timeline->FirstMomentAtOrAfter(target);
          for (int32_t m = timeline->LastMomentAtOrBefore(p); m >= 0 && m > end; --m)
            PerformTimelineMoment(instance, instance, index, m);
        }
        // A moment may have moved the position itself; then it stays.
        state = Instance_GetPathState(instance, true);
        if (state->timeline_position == p) CInstance_SetTimelinePosition(instance, s == 0 ? p : target);
        CInstance_SetTimelinePositionPrevious(instance, p);
        if (instance->m_instFlags & INSTFLAG_TIMELINE_LOOP) {
          float last = static_cast<float>(timeline->GetMomentTime(timeline->GetMomentCount() - 1));
          if (s < 0) {
            if (state->timeline_position < 0) CInstance_SetTimelinePosition(instance, last);
          } else if (state->timeline_position > last) {
            CInstance_SetTimelinePosition(instance, 0);
          }
        }
      }
    }
    instance = next;
  }
}

void TimeSourceStep() { TimeSource_Step(g_DeltaTime); }

void OutsidePass() {
  CRoom* room = g_pCurrentRoom;
  if (!room) return;
  ProfilerScope scope(6, 10);
  const float W = static_cast<float>(room->m_width), H = static_cast<float>(room->m_height);

  int64_t stamp = EventPass_Begin();
  EventPass_ForEachListed(EVENT_TYPE_OTHER, 0, stamp, kSkipFlags, [W, H](CInstance* instance) {
    InstanceBBox box;
    bool inside;
    if (InstanceBox(instance, &box))
      inside = box.right >= 0 && box.left <= W && box.bottom >= 0 && box.top <= H;
    else
      inside = instance->x >= 0 && instance->x <= W && instance->y >= 0 && instance->y <= H;
    if (inside) {
      instance->m_instFlags &= ~INSTFLAG_OUTSIDE_ROOM;
      return;
    }
    if (!(instance->m_instFlags & INSTFLAG_OUTSIDE_ROOM))
      PerformInstanceEvent(instance, instance, EVENT_TYPE_OTHER, 0);
    instance->m_instFlags |= INSTFLAG_OUTSIDE_ROOM;
  });

  stamp = EventPass_Begin();
  EventPass_ForEachListed(EVENT_TYPE_OTHER, 1, stamp, kSkipFlags | kUiLayer, [W, H](CInstance* instance) {
    InstanceBBox box;
    bool crosses;
    if (InstanceBox(instance, &box))
      crosses = box.left < 0 || box.right > W || box.top < 0 || box.bottom > H;
    else
      crosses = instance->x < 0 || instance->x > W || instance->y < 0 || instance->y > H;
    if (crosses) PerformInstanceEvent(instance, instance, EVENT_TYPE_OTHER, 1);
  });

  if (!room->m_viewsEnabled) return;
  ViewShape shapes[ROOM_VIEW_COUNT];
  bool visible[ROOM_VIEW_COUNT];
  for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
    visible[v] = room->m_pViews[v] && room->m_pViews[v]->m_visible;
    if (visible[v]) shapes[v] = MakeViewShape(v);
  }
  stamp = EventPass_Begin();
  for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
    if (!visible[v]) continue;
    const ViewShape& shape = shapes[v];
    EventPass_ForEachListed(EVENT_TYPE_OTHER, 40 + v, stamp, kSkipFlags | kUiLayer,
                  [v, &shape](CInstance* instance) { OutsideViewEvent(instance, v, shape); });
  }
  stamp = EventPass_Begin();
  for (int32_t v = 0; v < ROOM_VIEW_COUNT; ++v) {
    if (!visible[v]) continue;
    const ViewShape& shape = shapes[v];
    EventPass_ForEachListed(EVENT_TYPE_OTHER, 50 + v, stamp, kSkipFlags | kUiLayer,
                  [v, &shape](CInstance* instance) { BoundaryViewEvent(instance, v, shape); });
  }
}

void AsyncPass(int32_t number) {
  if (number < 60 || number > 80 || number == 65 || (number >= 76 && number <= 79)) return;
  // Room sequence instances get the event first once sequences exist.
  int64_t stamp = EventPass_Begin();
  EventPass_ForEachListed(EVENT_TYPE_OTHER, number, stamp, kSkipFlags, [number](CInstance* instance) {
    PerformEventDirect(instance, instance, instance->i_objectIndex, EVENT_TYPE_OTHER, number);
  });
}

void HttpPass() {
  HttpThreads_Poll();
  // The lock is recursive: the request walk takes it again inside.
  ScopedMutex lock(Http_GetMutex());
  CInstance* global = reinterpret_cast<CInstance*>(g_pGlobalObject);
  while (DeferredCall* node = s_pDeferredHead) {
    // Unlinked first: a call may queue further calls, which run in turn.
    s_pDeferredHead = node->m_pNext;
    if (!s_pDeferredHead) s_pDeferredTail = nullptr;
    RValue result = RValue_Undefined();
    RValue* args[1] = {&node->m_argument};
    FunctionValue_Call(global, global, &result, 1, &node->m_function, args);
    RValue_Destroy(&result);
    RValue_Destroy(&node->m_function);
    RValue_Destroy(&node->m_argument);
    delete node;
  }
  HttpRequestList_Pass();
}

void QueueDeferredCall(const RValue* function, char* jsonText) {
  auto* node = new DeferredCall;
  node->m_pNext = nullptr;
  node->m_function = RValue_Undefined();
  node->m_argument = RValue_Undefined();
  RValue_Assign(&node->m_function, function);
  if (jsonText) {
    if (g_pDeferredCallJsonParser && !g_pDeferredCallJsonParser(&node->m_argument, jsonText))
      RValue_Clear(&node->m_argument);
    MemoryManager::Free(jsonText);
  }
  if (s_pDeferredTail)
    s_pDeferredTail->m_pNext = node;
  else
    s_pDeferredHead = node;
  s_pDeferredTail = node;
}

int32_t DeferredCall_Count() {
  int32_t n = 0;
  for (DeferredCall* node = s_pDeferredHead; node; node = node->m_pNext) ++n;
  return n;
}

void RegisterPauseEvent() { s_fPauseRegistered = true; }

void PauseEventStep() {
  if (s_fPauseRegistered) {
    g_pDebugConsole->Output("%s", "Pause event has been registered for this frame\n");
    s_fPausedThisFrame = true;
    s_fPauseRegistered = false;
  } else if (s_fPausedThisFrame) {
    g_pDebugConsole->Output("%s", "Pause event has been unregistered\n");
    s_fPausedThisFrame = false;
  }
}

bool PauseEvent_IsPaused() { return s_fPausedThisFrame; }

void PauseEvent_Reset() { s_fPauseRegistered = s_fPausedThisFrame = false; }

void EventPasses_InstallHooks() {
  TimeSource_Init();
  RunHooks& h = g_RunHooks;
  h.BeginStepPass = BeginStepHook;
  h.StepPass = StepHook;
  h.EndStepPass = EndStepHook;
  h.AlarmPass = AlarmPass;
  h.TimelinePass = TimelinePass;
  // Friction and gravity of the motion step.
  h.ApplyFrictionAndGravity = [](CInstance* instance) { instance->ApplyFrictionAndGravity(); };
  h.TimeSourcePass = TimeSourceStep;
  h.AdvanceTimeSources = TimeSource_AdvanceRoots;
  h.BoundaryPass = OutsidePass;
  h.AsyncPass = HttpPass;
  h.PauseEventStep = PauseEventStep;
  h.RestartTimeSources = TimeSource_OnGameRestart;
  g_pAsyncRaiseEvent = AsyncPass;
}
