#include "platform/linux/NativeLibrary.h"

#include <dlfcn.h>

void* NativeLibrary_Open(const char* name) {
  if (name == nullptr || name[0] == 0) return nullptr;
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* NativeLibrary_Symbol(void* library, const char* name) {
  if (library == nullptr || name == nullptr) return nullptr;
  return dlsym(library, name);
}

void NativeLibrary_Close(void* library) {
  if (library != nullptr) dlclose(library);
}
