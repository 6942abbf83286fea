#include "VU_Raveru/Files/Object/Instance_PathState.h"

#include <cstring>

#include "VU_Raveru/Files/Object/Instance.h"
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

void CInstance_SetPathPosition(CInstance* instance, float position) {
  Instance_GetPathState(instance, true)->path_position = Clamp01(position);
}

void CInstance_SetPathPositionPrevious(CInstance* instance, float position) {
  Instance_GetPathState(instance, true)->path_positionprevious = Clamp01(position);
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
