#include "VU_Raveru/Files/Extension/Extension_Functions.h"

int32_t Extension_FindFunction(const char* name) {
  (void)name;
  return -1;
}

const char* Extension_GetFunctionName(int32_t id) {
  (void)id;
  return nullptr;
}
