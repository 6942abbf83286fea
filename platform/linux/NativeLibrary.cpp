#include "platform/linux/NativeLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {
std::string& LastError() {
  static std::string text;
  return text;
}
}  // namespace

void* NativeLibrary_Open(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    LastError() = error ? error : "";
  }
  return library;
}

void* NativeLibrary_Symbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void NativeLibrary_Close(void* library) {
  if (library) dlclose(library);
}

const char* NativeLibrary_LastError() { return LastError().c_str(); }
