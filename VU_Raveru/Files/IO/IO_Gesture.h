// Gesture events: the settings of the gesture recognisers (their builtins
// are in Function_Gesture), the gesture events raised in a frame (waiting
// to be delivered by the input event passes), and the instances under a
// window position.
// Main thread only.
#pragma once
#include <cstdint>

class CInstance;

// Times in microseconds, distances in inches, angles in degrees.
struct GestureSettings {
  int64_t m_dragTime = 160000;
  float m_dragDistance = 0.1f;
  float m_flickSpeed = 2.0f;
  int64_t m_doubleTapTime = 100000;
  float m_doubleTapDistance = 0.1f;
  float m_pinchDistance = 0.1f;
  float m_pinchAngleTowards = 45.0f;
  float m_pinchAngleAway = 45.0f;
  int64_t m_rotateTime = 160000;
  float m_rotateAngle = 5.0f;
  bool m_tapCount = true;
  // Objects that have any gesture event (-1: not counted yet).
  int32_t m_objectsWithGestures = -1;
};
extern GestureSettings g_GestureSettings;

// Gesture kinds 0..12: tap, double tap, drag start, dragging, drag end,
// flick, pinch start, pinch in, pinch out, pinch end, rotate start,
// rotating, rotate end.
constexpr int32_t GESTURE_KIND_COUNT = 13;
// The event number (type 13) of a kind: the instance event is the kind,
// the global one 64 + kind; -1 for a kind outside 0..12.
int32_t Gesture_EventNumber(int32_t kind, bool global);

// One raised gesture event: its kind, its data map (owned; -1 none) and
// the ids of its target instances as they stood when it was raised.
struct GestureEvent {
  int32_t m_kind = -1;
  int32_t m_map = -1;
  int32_t* m_pTargets = nullptr;
  int32_t m_targetCount = 0;
  GestureEvent* m_pNext = nullptr;
  GestureEvent* m_pPrev = nullptr;
};
// Appends an event (the targets are copied) to the pending events.
void Gesture_QueueEvent(int32_t kind, int32_t map, const int32_t* targets, int32_t count);
// The pending events in the order raised, and their count.
GestureEvent* Gesture_FirstPending();
int32_t Gesture_PendingCount();
// Takes every pending record out of the list (their maps stay) and frees
// it; calls free for each map first when given.
void Gesture_FreePending(void (*freeMap)(int32_t map));

// The point an instance is hit-tested at for a window position, by its
// collision space: room coordinates through the view under the point
// (space 0), GUI coordinates (space 2), or relative to the view (space 1).
void Instance_TestPoint(const CInstance* instance, float windowX, float windowY, float* x, float* y);
// Whether the instance's precise shape holds its test point.
bool Instance_HitAtWindow(CInstance* instance, float windowX, float windowY);

// The ids of the instances under a window position whose object has event
// (type, number), appended to *list (engine memory, grown one entry at a
// time). Without merge the list is emptied first; with merge an id already
// listed is not added again.
void Gesture_FindTargets(int32_t type, int32_t number, float windowX, float windowY, int32_t** list, int32_t* count,
                         bool merge);

