// Event dispatch: finds an object's handler, keeps the current event for
// scripts, limits nesting to 32 handlers and holds back most events while a
// room change is pending.
#pragma once
#include <cstdint>

class CInstance;

constexpr int32_t EVENT_DISPATCH_DEPTH_LIMIT = 32;

// Handlers entered and not yet left.
extern int32_t g_EventDispatchDepth;

// False when held back (no room, or filtered); true otherwise, also when
// there is no handler.
bool PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number, bool force);
// Lookup, depth guard and bookkeeping only.
void PerformEventDirect(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number);
// The event of self's own object; an uncaught script exception goes to the
// unhandled-exception path.
bool PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number);
// Every live instance of the room's active list, unless a room change is
// pending.
void PerformEventAll(int32_t type, int32_t number);
// One moment (by index) of a timeline as an event: event_type 100000,
// event_object the timeline, event_number the moment's time. Nothing while
// a room change is pending or when the moment has no handler; the dispatch
// depth is not touched.
void PerformTimelineMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment);
void Event_Quit();

// Puts PerformEventAll and PerformInstanceEvent in the frame's hook table.
void EventDispatch_InstallHooks();
