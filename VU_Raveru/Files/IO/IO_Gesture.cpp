#include "VU_Raveru/Files/IO/IO_Gesture.h"

#include <cstring>

#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Platform/MemoryManager.h"

GestureSettings g_GestureSettings;

namespace {
constexpr const char* kTag = "VU_Raveru\\Files\\IO\\IO_Gesture.cpp";
constexpr uint32_t kSkipped = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;

GestureEvent* s_pHead = nullptr;
GestureEvent* s_pTail = nullptr;
int32_t s_count = 0;

}  // namespace

int32_t Gesture_EventNumber(int32_t kind, bool global) {
  if (kind < 0 || kind >= GESTURE_KIND_COUNT) return -1;
  return global ? 64 + kind : kind;
}

void Gesture_QueueEvent(int32_t kind, int32_t map, const int32_t* targets, int32_t count) {
  GestureEvent* e = new GestureEvent();
  e->m_kind = kind;
  e->m_map = map;
  if (targets && count > 0) {
    e->m_pTargets = static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * count, kTag, __LINE__, false));
    memcpy(e->m_pTargets, targets, sizeof(int32_t) * count);
    e->m_targetCount = count;
  }
  e->m_pPrev = s_pTail;
  if (s_pTail)
    s_pTail->m_pNext = e;
  else
    s_pHead = e;
  s_pTail = e;
  ++s_count;
}

GestureEvent* Gesture_FirstPending() { return s_pHead; }
int32_t Gesture_PendingCount() { return s_count; }

void Gesture_FreePending(void (*freeMap)(int32_t map)) {
  while (GestureEvent* e = s_pHead) {
    s_pHead = e->m_pNext;
    if (freeMap && e->m_map >= 0) freeMap(e->m_map);
    MemoryManager::Free(e->m_pTargets);
    delete e;
  }
  s_pTail = nullptr;
  s_count = 0;
}

void Instance_TestPoint(const CInstance* inst, float wx, float wy, float* x, float* y) {
  switch (inst->GetCollisionSpace()) {
    case 2:
      *x = WindowToGuiX(wx, wy);
      *y = WindowToGuiY(wx, wy);
      return;
    case 1: {
      CRoom* room = Run_GetCurrentRoom();
      const int32_t view = room && room->m_viewsEnabled ? Window_GetViewAtPoint(wx, wy) : -1;
      float vx, vy;
      if (view >= 0 && View_GetPosition(view, &vx, &vy)) {
        Window_ToRoomCoords(wx, wy, x, y, true);
        *x -= vx;
        *y -= vy;
      } else {
        Window_ToRoomCoords(wx, wy, x, y, false);
      }
      return;
    }
    default:
      Window_ToRoomCoords(wx, wy, x, y, true);
      return;
  }
}

bool Instance_HitAtWindow(CInstance* inst, float wx, float wy) {
  float x, y;
  Instance_TestPoint(inst, wx, wy, &x, &y);
  return inst->CollisionPoint(x, y, true);
}

void Gesture_FindTargets(int32_t type, int32_t number, float wx, float wy, int32_t** list, int32_t* count,
                         bool merge) {
  if (!list || !count) return;
  if (!merge) {
    MemoryManager::Free(*list);
    *list = nullptr;
    *count = 0;
  }
  const int32_t atEntry = *count;
  const int64_t stamp = EventPass_Begin();
  int32_t objects = 0;
  const int32_t* indices = ObjectLists_Get(type, number, &objects);
  for (int32_t o = 0; o < objects; ++o) {
    CObject* object = Object_Find(indices[o]);
    if (!object) continue;
    for (ObjectInstanceNode* node = object->m_ownInstances.m_pHead; node; node = node->m_pNext) {
      CInstance* inst = node->m_pInstance;
      if ((inst->m_instFlags & kSkipped) || inst->m_eventStamp > stamp) continue;
      if (!Instance_HitAtWindow(inst, wx, wy)) continue;
      bool listed = false;
      for (int32_t i = 0; merge && i < atEntry && !listed; ++i) listed = (*list)[i] == inst->i_id;
      if (listed) continue;
      *list = static_cast<int32_t*>(
          MemoryManager::ReAlloc(*list, sizeof(int32_t) * static_cast<size_t>(*count + 1), kTag, __LINE__, false));
      (*list)[(*count)++] = inst->i_id;
    }
  }
}
