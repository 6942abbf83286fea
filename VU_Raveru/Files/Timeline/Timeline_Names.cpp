#include "VU_Raveru/Files/Timeline/Timeline_Names.h"

namespace {
const char* const* s_names = nullptr;
int32_t s_count = 0;
}  // namespace

void TimeLine_SetNameTable(const char* const* names, int32_t count) {
  s_names = names;
  s_count = names ? count : 0;
}

const char* TimeLine_GetName(int32_t index) {
  if (index < 0 || index >= s_count || !s_names[index]) return "<undefined>";
  return s_names[index];
}
