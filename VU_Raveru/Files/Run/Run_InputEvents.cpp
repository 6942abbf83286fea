#include "VU_Raveru/Files/Run/Run_InputEvents.h"

#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/IO/IO_Gesture.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Event_Dispatch.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Platform/ProfilerScope.h"
#include "VU_Raveru/Win32/Window.h"

InputEventHooks g_InputEventHooks = {Window_IsVisible, nullptr, nullptr, nullptr};

namespace {
constexpr uint32_t kSkipped = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
constexpr int32_t kMouseEnter = 10, kMouseLeave = 11;

// The mouse position every hit test of a mouse pass uses.
struct SavedMouse {
  double roomX = 0, roomY = 0;
  float windowX = 0, windowY = 0;
} s_mouse;

bool Asks(bool (*query)()) { return query && query(); }

// Event (type, number) on every listed instance, with a pass stamp of its
// own; only those that pass the filter.
template <typename Filter>
void PerformListed(int32_t type, int32_t number, Filter filter) {
  const int64_t stamp = EventPass_Begin();
  EventPass_ForEachListed(type, number, stamp, kSkipped, [&](CInstance* inst) {
    if (filter(inst)) PerformInstanceEvent(inst, inst, type, number);
  });
}

void PerformAll(int32_t type, int32_t number) {
  PerformListed(type, number, [](CInstance*) { return true; });
}

void SaveMousePosition() {
  s_mouse.roomX = Mouse_GetRoomX(0);
  s_mouse.roomY = Mouse_GetRoomY(0);
  s_mouse.windowX = static_cast<float>(g_IO.m_rawX[0]);
  s_mouse.windowY = static_cast<float>(g_IO.m_rawY[0]);
}

void FreeMap(int32_t map) { DestroyDsMap(map, true); }
}  // namespace

// ---------------------------------------------------------------------------
// Keyboard

void Keyboard_PerformEvent(int32_t key) { PerformAll(EVENT_TYPE_KEYBOARD, key); }
void KeyPress_PerformEvent(int32_t key) { PerformAll(EVENT_TYPE_KEY_PRESS, key); }
void KeyRelease_PerformEvent(int32_t key) { PerformAll(EVENT_TYPE_KEY_RELEASE, key); }

void Keyboard_ProcessEvents() {
  if (Asks(g_InputEventHooks.OverlayWantsKeyboard)) return;
  bool anyPressed = g_IO.m_anyKeyPressed != 0;
  bool anyReleased = g_IO.m_anyKeyReleased != 0;
  bool anyHeld = g_IO.m_anyKeyHeld != 0 || anyPressed;
  for (int32_t key = 8; key <= 255; ++key) {
    const bool pressed = IO_IsKeyPressed(key);
    if (IO_IsKeyDown(key) || pressed) {
      Keyboard_PerformEvent(key);
      anyHeld = true;
      if (pressed) {
        KeyPress_PerformEvent(key);
        anyPressed = true;
      }
    }
    if (IO_IsKeyReleased(key)) {
      KeyRelease_PerformEvent(key);
      anyReleased = true;
    }
  }
  Keyboard_PerformEvent(anyHeld ? 1 : 0);
  KeyPress_PerformEvent(anyPressed ? 1 : 0);
  KeyRelease_PerformEvent(anyReleased ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Mouse

void Mouse_PerformGlobal(int32_t number) { PerformAll(EVENT_TYPE_MOUSE, number); }

void Mouse_PerformAtMouse(int32_t number) {
  PerformListed(EVENT_TYPE_MOUSE, number,
                [](CInstance* inst) { return Instance_HitAtWindow(inst, s_mouse.windowX, s_mouse.windowY); });
}

void Mouse_UpdateEnterLeave() {
  const int64_t stamp = EventPass_Begin();
  for (int32_t number : {kMouseEnter, kMouseLeave}) {
    int32_t count = 0;
    const int32_t* objects = ObjectLists_Get(EVENT_TYPE_MOUSE, number, &count);
    for (int32_t i = 0; i < count; ++i) {
      CObject* object = Object_Find(objects[i]);
      if (!object) continue;
      for (ObjectInstanceNode* node = object->m_ownInstances.m_pHead; node; node = node->m_pNext) {
        CInstance* inst = node->m_pInstance;
        if ((inst->m_instFlags & kSkipped) || inst->m_eventStamp >= stamp) continue;
        inst->m_eventStamp = stamp;
        const int32_t now = Instance_HitAtWindow(inst, s_mouse.windowX, s_mouse.windowY) ? 1 : 2;
        inst->m_mouseOverState = (((inst->m_mouseOverState & 3) ^ now) << 2) | now;
      }
    }
  }
  PerformListed(EVENT_TYPE_MOUSE, kMouseEnter, [](CInstance* inst) { return (inst->m_mouseOverState & 5) == 5; });
  PerformListed(EVENT_TYPE_MOUSE, kMouseLeave, [](CInstance* inst) { return (inst->m_mouseOverState & 10) == 10; });
}

void Mouse_ProcessEvents() {
  ProfilerScope scope(6, 9);
  if ((g_InputEventHooks.WindowVisible && !g_InputEventHooks.WindowVisible()) ||
      Asks(g_InputEventHooks.OverlayWantsMouse))
    return;
  Gesture_ProcessFrame();
  SaveMousePosition();
  for (int32_t b = 1; b <= 3; ++b)
    if (IO_IsMouseButtonPressed(b, 0)) {
      Mouse_PerformAtMouse(3 + b);
      Mouse_PerformGlobal(52 + b);
    }
  bool any = false;
  for (int32_t b = 1; b <= 3; ++b)
    if (IO_IsMouseButtonDown(b, 0) || IO_IsMouseButtonPressed(b, 0)) {
      any = true;
      Mouse_PerformAtMouse(b - 1);
      Mouse_PerformGlobal(49 + b);
    }
  if (!any) Mouse_PerformAtMouse(3);
  for (int32_t b = 1; b <= 3; ++b)
    if (IO_IsMouseButtonReleased(b, 0)) {
      Mouse_PerformAtMouse(6 + b);
      Mouse_PerformGlobal(55 + b);
    }
  Mouse_UpdateEnterLeave();
  if (IO_WheelUp(0)) Mouse_PerformGlobal(60);
  if (IO_WheelDown(0)) Mouse_PerformGlobal(61);
}

// ---------------------------------------------------------------------------
// Gestures

void Gesture_ClearPendingEvents() {
  DsMutexScope lock;
  Gesture_FreePending(FreeMap);
}

void Gesture_DispatchEvents() {
  for (GestureEvent* e = Gesture_FirstPending(); e; e = e->m_pNext) {
    const int32_t number = Gesture_EventNumber(e->m_kind, false);
    int64_t stamp = EventPass_Begin();
    g_EventDataMap = e->m_map;
    for (int32_t i = 0; i < e->m_targetCount; ++i) {
      CInstance* inst = e->m_pTargets[i] >= 0 ? InstanceIdMap_Find(e->m_pTargets[i]) : nullptr;
      if (!inst || (inst->m_instFlags & kSkipped) || inst->m_eventStamp > stamp) continue;
      if (inst->m_pObject && inst->m_pObject->HasEvent(EVENT_TYPE_GESTURE, number))
        PerformInstanceEvent(inst, inst, EVENT_TYPE_GESTURE, number);
    }
    const int32_t global = Gesture_EventNumber(e->m_kind, true);
    EventPass_ForEachListed(EVENT_TYPE_GESTURE, global, stamp, kSkipped, [global](CInstance* inst) {
      PerformInstanceEvent(inst, inst, EVENT_TYPE_GESTURE, global);
    });
  }
  g_EventDataMap = -1;
}

void Gesture_ProcessFrame() {
  Gesture_ClearPendingEvents();
  if (g_InputEventHooks.RecogniseGestures) g_InputEventHooks.RecogniseGestures();
  Gesture_DispatchEvents();
}

void InputEvents_InstallHooks() {
  g_RunHooks.KeyboardPass = Keyboard_ProcessEvents;
  g_RunHooks.MousePass = Mouse_ProcessEvents;
}
