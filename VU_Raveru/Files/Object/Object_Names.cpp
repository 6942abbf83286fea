#include "VU_Raveru/Files/Object/Object_Names.h"

#include "VU_Raveru/Files/Object/Instance_Lists.h"

const char* Object_GetName(int32_t index) {
  const char* name = Object_FindName(index);
  return name ? name : "<undefined>";
}
