// Small pieces the drawing passes share: a snapshot of render states put
// back after a layer was drawn with changed states, and the list of lines a
// text is laid out into.
#pragma once
#include <cstdint>

// Nine saved render states, one field per state index of kStates; a field
// holding RENDER_STATE_NOT_SAVED was not saved.
constexpr int32_t RENDER_STATE_NOT_SAVED = static_cast<int32_t>(0xCAFEBABE);
struct RenderStateSnapshot {
  static constexpr int32_t kStates[9] = {30, 25, 29, 28, 24, 4, 5, 10, 11};
  int32_t m_fields[9] = {RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED,
                         RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED,
                         RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED, RENDER_STATE_NOT_SAVED};
  // Sets every saved state again, in field order.
  void Restore() const;
};

// One laid-out line; each node starts with the link to the next.
struct TStringLine {
  TStringLine* m_pNext;
};

// The lines of a laid-out text and the text buffer they come from (owned,
// engine memory).
struct TStringList {
  TStringLine* m_pFirst = nullptr;
  int32_t m_count = 0;
  char* m_pText = nullptr;
  // Frees every line and the text buffer.
  void Clear();
};
