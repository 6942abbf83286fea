#include "VU_Raveru/Files/Object/Instance_PathState.h"

#include <cmath>
#include <cstring>

#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
CInstance** s_ppDepthChanged = nullptr;
int32_t s_depthChangedCount = 0;
int32_t s_depthChangedCapacity = 0;

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

CInstancePathState* Instance_GetPathState(CInstance* instance, bool create) {
  if (!instance) return nullptr;
  auto* state = static_cast<CInstancePathState*>(instance->m_pPathState);
  if (!state && create) {
    state = new CInstancePathState();
    instance->m_pPathState = state;
  }
  return state;
}

void Instance_FreePathState(CInstance* instance) {
  if (!instance) return;
  delete static_cast<CInstancePathState*>(instance->m_pPathState);
  instance->m_pPathState = nullptr;
}

#define PATH_STATE_SETTER(name, type, field, value) \
  void CInstance_##name(CInstance* instance, type v) { \
    if (CInstancePathState* state = Instance_GetPathState(instance, true)) state->field = (value); \
  }
PATH_STATE_SETTER(SetPathIndex, int32_t, path_index, v)
PATH_STATE_SETTER(SetPathPosition, float, path_position, Clamp01(v))
PATH_STATE_SETTER(SetPathPositionPrevious, float, path_positionprevious, Clamp01(v))
PATH_STATE_SETTER(SetPathSpeed, float, path_speed, v)
PATH_STATE_SETTER(SetPathScale, float, path_scale, v)
PATH_STATE_SETTER(SetPathOrientation, float, path_orientation, v)
PATH_STATE_SETTER(SetPathEndAction, int32_t, path_endaction, v)
PATH_STATE_SETTER(SetPathOriginX, float, path_origin_x, v)
PATH_STATE_SETTER(SetPathOriginY, float, path_origin_y, v)
PATH_STATE_SETTER(SetTimelineIndex, int32_t, timeline_index, v)
PATH_STATE_SETTER(SetTimelinePosition, float, timeline_position, v)
PATH_STATE_SETTER(SetTimelinePositionPrevious, float, timeline_positionprevious, v)
PATH_STATE_SETTER(SetTimelineSpeed, float, timeline_speed, v)
#undef PATH_STATE_SETTER

void CInstance_StartPath(CInstance* instance, int32_t pathIndex, float speed, float scale, float orientation,
                         bool relative, int32_t endAction) {
  CInstancePathState* state = Instance_GetPathState(instance, true);
  if (!state) return;
  state->path_index = pathIndex;
  if (pathIndex < 0) return;
  CPath* path = Path_GetByIndex(pathIndex);
  if (!path || !(path->GetLength() > 0.0f)) {
    state->path_index = -1;
    return;
  }
  state->path_speed = speed;
  state->path_position = speed >= 0.0f ? 0.0f : 1.0f;
  state->path_positionprevious = state->path_position;
  state->path_scale = scale;
  if (scale < 0.0f) {
    state->path_index = -1;
    return;
  }
  state->path_orientation = orientation;
  state->path_endaction = endAction;
  if (relative) {
    state->path_origin_x = instance->x;
    state->path_origin_y = instance->y;
  } else {
    float t = state->path_speed >= 0.0f ? 0.0f : 1.0f;
    instance->SetPosition(path->GetXAt(t), path->GetYAt(t));
    state->path_origin_x = path->GetXAt(0.0f);
    state->path_origin_y = path->GetYAt(0.0f);
  }
}

bool CInstance_AdvancePath(CInstance* instance) {
  CInstancePathState* state = Instance_GetPathState(instance, false);
  if (!state) return false;
  CPath* path = Path_GetByIndex(state->path_index);
  if (!path || !(path->GetLength() > 0.0f)) return false;
  const float length = path->GetLength();
  const float theta = state->path_orientation * 3.1415927f / 180.0f;
  const float c = cosf(theta), s = sinf(theta);
  const float k = state->path_scale;

  const float q = path->GetSpeedAt(state->path_position);
  float next = state->path_position + (q / (k * 100.0f)) * state->path_speed / length;
  // A step that computes no number (a zero scale with a zero speed) stays.
  if (std::isnan(next)) next = state->path_position;
  CInstance_SetPathPosition(instance, next);

  bool ended = false;
  float& pos = state->path_position;
  float& speed = state->path_speed;
  if (pos >= 1.0f || pos <= 0.0f) {
    const bool atStart = pos < 0.0f || (pos == 0.0f && speed < 0.0f);
    const bool atFar = pos > 1.0f || (pos == 1.0f && speed > 0.0f);
    ended = (atStart || atFar) && speed != 0.0f;
    if (atStart || atFar) {
      switch (state->path_endaction) {
        case PATH_END_STOP:
          pos = atStart ? 0.0f : 1.0f;
          state->path_index = -1;
          break;
        case PATH_END_RESTART:
          pos += atStart ? 1.0f : -1.0f;
          break;
        case PATH_END_CONTINUE: {
          float dX = path->GetXAt(1.0f) - path->GetXAt(0.0f);
          float dY = path->GetYAt(1.0f) - path->GetYAt(0.0f);
          float dx = k * (c * dX + s * dY);
          float dy = k * (c * dY - s * dX);
          if (atStart) {
            state->path_origin_x -= dx;
            state->path_origin_y -= dy;
            pos += 1.0f;
          } else {
            state->path_origin_x += dx;
            state->path_origin_y += dy;
            pos -= 1.0f;
          }
          break;
        }
        case PATH_END_REVERSE:
          if (atStart) {
            pos = -pos;
            speed = fabsf(speed);
          } else {
            speed = -fabsf(speed);
            pos = 2.0f - pos;
          }
          break;
        default:
          pos = 1.0f;
          state->path_index = -1;
          break;
      }
    }
  }

  // The path point at the position, placed by scale, orientation and origin.
  float u = k * (path->GetXAt(pos) - path->GetXAt(0.0f));
  float v = k * (path->GetYAt(pos) - path->GetYAt(0.0f));
  float nx = state->path_origin_x + c * u + s * v;
  float ny = state->path_origin_y + c * v - s * u;
  instance->SetHSpeed(nx - instance->x);
  instance->SetVSpeed(ny - instance->y);
  if (instance->speed != 0.0f) instance->SetSpeed(0.0f);
  instance->SetPosition(nx, ny);
  return ended;
}

void DepthChange_Add(CInstance* instance) {
  for (int32_t i = 0; i < s_depthChangedCount; ++i)
    if (s_ppDepthChanged[i] == instance) return;
  if (s_depthChangedCount == s_depthChangedCapacity) {
    int32_t capacity = s_depthChangedCapacity > 0 ? s_depthChangedCapacity * 2 : 16;
    auto* items = static_cast<CInstance**>(
        MemoryManager::Alloc(sizeof(CInstance*) * static_cast<size_t>(capacity), __FILE__, __LINE__, true));
    if (!items) return;
    if (s_ppDepthChanged) {
      memcpy(items, s_ppDepthChanged, sizeof(CInstance*) * static_cast<size_t>(s_depthChangedCount));
      MemoryManager::Free(s_ppDepthChanged);
    }
    s_ppDepthChanged = items;
    s_depthChangedCapacity = capacity;
  }
  s_ppDepthChanged[s_depthChangedCount++] = instance;
}

int32_t DepthChange_Count() { return s_depthChangedCount; }

CInstance* DepthChange_Get(int32_t i) {
  return i >= 0 && i < s_depthChangedCount ? s_ppDepthChanged[i] : nullptr;
}

void DepthChange_Clear() { s_depthChangedCount = 0; }

void DepthChange_Remove(CInstance* instance) {
  int32_t kept = 0;
  for (int32_t i = 0; i < s_depthChangedCount; ++i)
    if (s_ppDepthChanged[i] != instance) s_ppDepthChanged[kept++] = s_ppDepthChanged[i];
  s_depthChangedCount = kept;
}
