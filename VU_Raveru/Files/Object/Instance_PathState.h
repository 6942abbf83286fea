// An instance's path and timeline state (made on the first write to one of
// their variables) and the list of instances whose depth changed.
#pragma once
#include <cstdint>

class CInstance;

struct CInstancePathState {
  int32_t path_index = -1;
  float path_position = 0;
  float path_positionprevious = 0;
  float path_speed = 0;
  float path_scale = 0;
  float path_orientation = 0;
  int32_t path_endaction = 0;
  int32_t timeline_index = -1;
  float timeline_position = 0;
  float timeline_speed = 1;
};

// The instance's state, or null; with create, made when missing.
CInstancePathState* Instance_GetPathState(CInstance* instance, bool create);
// Frees the state (instance destruction).
void Instance_FreePathState(CInstance* instance);
void CInstance_SetPathPosition(CInstance* instance, float position);
void CInstance_SetPathPositionPrevious(CInstance* instance, float position);

// Instances whose depth changed since the layers last sorted them; each is
// listed once.
void DepthChange_Add(CInstance* instance);
int32_t DepthChange_Count();
CInstance* DepthChange_Get(int32_t i);
void DepthChange_Clear();
