// An instance's path and timeline state (made on the first write to one of
// their variables) and the list of instances whose depth changed.
#pragma once
#include <cstdint>

class CInstance;

// 52 bytes, in the order of the saved state record.
struct CInstancePathState {
  int32_t path_index = -1;
  float path_position = 0;          // fraction 0..1
  float path_positionprevious = 0;
  float path_speed = 0;             // pixels per step at point speed 100
  float path_scale = 0;
  float path_orientation = 0;       // degrees
  int32_t path_endaction = 0;       // PATH_END_*
  float path_origin_x = 0;
  float path_origin_y = 0;
  int32_t timeline_index = -1;
  float timeline_positionprevious = 0;
  float timeline_position = 0;
  float timeline_speed = 1;
};
static_assert(sizeof(CInstancePathState) == 52, "path/timeline state is 52 bytes");

// End actions of a path.
constexpr int32_t PATH_END_STOP = 0;
constexpr int32_t PATH_END_RESTART = 1;
constexpr int32_t PATH_END_CONTINUE = 2;
constexpr int32_t PATH_END_REVERSE = 3;

// The instance's state, or null; with create, made when missing.
CInstancePathState* Instance_GetPathState(CInstance* instance, bool create);
// Frees the state (instance destruction).
void Instance_FreePathState(CInstance* instance);

// Setters of the instance's path/timeline state, each making the state
// first; the two positions are clamped to 0..1.
void CInstance_SetPathIndex(CInstance* instance, int32_t index);
void CInstance_SetPathPosition(CInstance* instance, float position);
void CInstance_SetPathPositionPrevious(CInstance* instance, float position);
void CInstance_SetPathSpeed(CInstance* instance, float speed);
void CInstance_SetPathScale(CInstance* instance, float scale);
void CInstance_SetPathOrientation(CInstance* instance, float degrees);
void CInstance_SetPathEndAction(CInstance* instance, int32_t action);
void CInstance_SetPathOriginX(CInstance* instance, float x);
void CInstance_SetPathOriginY(CInstance* instance, float y);
void CInstance_SetTimelineIndex(CInstance* instance, int32_t index);
void CInstance_SetTimelinePosition(CInstance* instance, float position);
void CInstance_SetTimelinePositionPrevious(CInstance* instance, float position);
void CInstance_SetTimelineSpeed(CInstance* instance, float speed);

// Puts the instance on a path (a negative index ends its path): with
// relative, the path is followed from where the instance stands; else the
// instance moves onto the path.
void CInstance_StartPath(CInstance* instance, int32_t path, float speed, float scale, float orientation,
                         bool relative, int32_t endAction);
// One step along the instance's path; true when the step reached an end of
// the path with a non-zero speed (the caller runs the end-of-path event).
bool CInstance_AdvancePath(CInstance* instance);

// Instances whose depth changed since the layers last sorted them; each is
// listed once.
void DepthChange_Add(CInstance* instance);
int32_t DepthChange_Count();
CInstance* DepthChange_Get(int32_t i);
void DepthChange_Clear();
// An instance that goes leaves the list.
void DepthChange_Remove(CInstance* instance);
