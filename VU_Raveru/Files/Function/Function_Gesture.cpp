#include "VU_Raveru/Files/Function/Function_Gesture.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IO_Gesture.h"

namespace {

// Time settings: seconds in, microseconds kept (truncated); back as seconds.
void SetTime(int64_t* field, RValue* args) { *field = static_cast<int64_t>(BuiltinArg_GetReal(args, 0) * 1000000.0); }
void GetTime(RValue* result, int64_t field) { RValue_AssignReal(result, static_cast<double>(field) / 1000000.0); }

#define GESTURE_TIME(setter, getter, field)                     \
  BUILTIN(setter) { SetTime(&g_GestureSettings.field, args); }  \
  BUILTIN(getter) { GetTime(result, g_GestureSettings.field); }
#define GESTURE_FLOAT(setter, getter, field)                                  \
  BUILTIN(setter) { g_GestureSettings.field = BuiltinArg_GetFloat(args, 0); } \
  BUILTIN(getter) { RValue_AssignReal(result, g_GestureSettings.field); }

GESTURE_TIME(F_DragTime, F_GetDragTime, m_dragTime)
GESTURE_FLOAT(F_DragDistance, F_GetDragDistance, m_dragDistance)
GESTURE_FLOAT(F_FlickSpeed, F_GetFlickSpeed, m_flickSpeed)
GESTURE_TIME(F_DoubleTapTime, F_GetDoubleTapTime, m_doubleTapTime)
GESTURE_FLOAT(F_DoubleTapDistance, F_GetDoubleTapDistance, m_doubleTapDistance)
GESTURE_FLOAT(F_PinchDistance, F_GetPinchDistance, m_pinchDistance)
GESTURE_FLOAT(F_PinchAngleTowards, F_GetPinchAngleTowards, m_pinchAngleTowards)
GESTURE_FLOAT(F_PinchAngleAway, F_GetPinchAngleAway, m_pinchAngleAway)
GESTURE_TIME(F_RotateTime, F_GetRotateTime, m_rotateTime)
GESTURE_FLOAT(F_RotateAngle, F_GetRotateAngle, m_rotateAngle)

BUILTIN(F_TapCount) {
  g_GestureSettings.m_tapCount = BuiltinArg_GetBool(args, 0);
}
BUILTIN(F_GetTapCount) {
  RValue_AssignReal(result, g_GestureSettings.m_tapCount ? 1.0 : 0.0);
}

}  // namespace

void Gesture_AddBuiltins() {
  Function_Add("gesture_drag_time", F_DragTime, 1);
  Function_Add("gesture_drag_distance", F_DragDistance, 1);
  Function_Add("gesture_flick_speed", F_FlickSpeed, 1);
  Function_Add("gesture_double_tap_time", F_DoubleTapTime, 1);
  Function_Add("gesture_double_tap_distance", F_DoubleTapDistance, 1);
  Function_Add("gesture_pinch_distance", F_PinchDistance, 1);
  Function_Add("gesture_pinch_angle_towards", F_PinchAngleTowards, 1);
  Function_Add("gesture_pinch_angle_away", F_PinchAngleAway, 1);
  Function_Add("gesture_rotate_time", F_RotateTime, 1);
  Function_Add("gesture_rotate_angle", F_RotateAngle, 1);
  Function_Add("gesture_tap_count", F_TapCount, 1);
  Function_Add("gesture_get_drag_time", F_GetDragTime, 0);
  Function_Add("gesture_get_drag_distance", F_GetDragDistance, 0);
  Function_Add("gesture_get_flick_speed", F_GetFlickSpeed, 0);
  Function_Add("gesture_get_double_tap_time", F_GetDoubleTapTime, 0);
  Function_Add("gesture_get_double_tap_distance", F_GetDoubleTapDistance, 0);
  Function_Add("gesture_get_pinch_distance", F_GetPinchDistance, 0);
  Function_Add("gesture_get_pinch_angle_towards", F_GetPinchAngleTowards, 0);
  Function_Add("gesture_get_pinch_angle_away", F_GetPinchAngleAway, 0);
  Function_Add("gesture_get_rotate_time", F_GetRotateTime, 0);
  Function_Add("gesture_get_rotate_angle", F_GetRotateAngle, 0);
  Function_Add("gesture_get_tap_count", F_GetTapCount, 0);
}
