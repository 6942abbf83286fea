#include "VU_Raveru/Files/Graphics/Draw_Utilities.h"

#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Platform/MemoryManager.h"

void RenderStateSnapshot::Restore() const {
  for (int32_t i = 0; i < 9; ++i)
    if (m_fields[i] != RENDER_STATE_NOT_SAVED) g_RenderStateManager.SetRenderState(kStates[i], m_fields[i]);
}

void TStringList::Clear() {
  for (TStringLine* line = m_pFirst; line;) {
    TStringLine* next = line->m_pNext;
    MemoryManager::Free(line);
    line = next;
  }
  m_pFirst = nullptr;
  m_count = 0;
  MemoryManager::Free(m_pText);
  m_pText = nullptr;
}
