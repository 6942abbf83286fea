#include "VU_Raveru/Files/Code/Code_Extension.h"

bool Extension_GetFunctionInfo(int32_t, int32_t*, int32_t*) { return false; }

bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result) {
  int32_t kind = -1;
  int32_t libraryFunction = -1;
  if (!Extension_GetFunctionInfo(id, &kind, &libraryFunction)) return false;
  switch (kind) {
    case EXTENSION_KIND_LIBRARY:
      DLL_CallFunction(self, other, libraryFunction, argc, args, result);
      return true;
    case EXTENSION_KIND_SCRIPT:
      Extension_CallScriptFunction(self, other, id, argc, args, result);
      return true;
    default:
      return false;
  }
}

void Extension_CallScriptFunction(CInstance*, CInstance*, int32_t, int, RValue*, RValue*) {}
