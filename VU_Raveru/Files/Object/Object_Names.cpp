#include "VU_Raveru/Files/Object/Object_Names.h"

namespace {
const char* const* s_names = nullptr;
int32_t s_count = 0;
}  // namespace

void Object_SetNameTable(const char* const* names, int32_t count) {
  s_names = names;
  s_count = names ? count : 0;
}

const char* Object_GetName(int32_t index) {
  if (index < 0 || index >= s_count || !s_names[index]) return "<undefined>";
  return s_names[index];
}
