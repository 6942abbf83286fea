// The input event passes of the Update: keyboard events (type 5), key
// press (9) and key release (10) for every instance of the objects that
// have them; mouse events (6) at the mouse or global, mouse enter and
// leave, the wheel; and the delivery of the frame's gesture events (13).
// Each performer takes its own pass stamp: instances made while it runs
// wait for the next frame.
#pragma once
#include <cstdint>

// What the passes ask of their surroundings; an unset entry answers no
// (the window counts as visible).
struct InputEventHooks {
  // The game window is visible: the mouse and gesture passes run only then.
  bool (*WindowVisible)();
  // The debug overlay takes the keyboard, or has the mouse over it.
  bool (*OverlayWantsKeyboard)();
  bool (*OverlayWantsMouse)();
  // Touch tracks and gesture recognisers of the frame: they raise gesture
  // events (Gesture_QueueEvent) for the delivery that follows.
  void (*RecogniseGestures)();
};
extern InputEventHooks g_InputEventHooks;

void Keyboard_PerformEvent(int32_t key);
void KeyPress_PerformEvent(int32_t key);
void KeyRelease_PerformEvent(int32_t key);
// Mouse event number on every instance of the objects that have it.
void Mouse_PerformGlobal(int32_t number);
// The same on those whose test point for the saved mouse position is hit.
void Mouse_PerformAtMouse(int32_t number);
void Mouse_UpdateEnterLeave();
void Keyboard_ProcessEvents();
void Mouse_ProcessEvents();

// Gesture events: the frame's gesture pass (the previous frame's events
// go, the recognisers raise new ones, they are delivered), the delivery
// (instance events to their targets, then the global events, event_data
// naming the event's map meanwhile), and the end of the pending events.
void Gesture_ProcessFrame();
void Gesture_DispatchEvents();
void Gesture_ClearPendingEvents();

// Puts the keyboard and mouse passes into the frame's hook table.
void InputEvents_InstallHooks();
