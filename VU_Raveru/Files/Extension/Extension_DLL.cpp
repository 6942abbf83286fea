#include "VU_Raveru/Files/Extension/Extension_DLL.h"

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Extension.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "platform/linux/NativeLibrary.h"

namespace {

struct DllLibrary {
  std::string m_name;
  void* m_pHandle;
};

struct DllFunction {
  std::string m_library;
  std::string m_name;
  void* m_pAddress;  // null once the library is freed
  int32_t m_argumentCount;
  bool m_stringArguments[DLL_MAX_ARGUMENTS];
  bool m_fStringResult;
};

std::vector<DllLibrary>& Libraries() {
  static std::vector<DllLibrary> libraries;
  return libraries;
}
std::vector<DllFunction>& Functions() {
  static std::vector<DllFunction> functions;
  return functions;
}

void* LibraryHandle(const char* name) {
  for (const DllLibrary& l : Libraries())
    if (l.m_name == name) return l.m_pHandle;
  void* handle = NativeLibrary_Open(name);
  if (handle != nullptr) Libraries().push_back({name, handle});
  return handle;
}

// The calling conventions of this platform pass pointers and doubles in
// separate register files, each in argument order, with the rest on the
// stack in order: a call with the texts first and the numbers after them
// reaches a function whatever the order of its kinds.
#if defined(__x86_64__) || defined(__aarch64__)
constexpr bool kCallsSupported = true;
typedef double (*TNumbersOnly)(double, double, double, double, double, double, double, double, double, double,
                               double, double, double, double, double, double);
typedef const char* (*TNumbersOnlyText)(double, double, double, double, double, double, double, double, double,
                                        double, double, double, double, double, double, double);
typedef double (*TMixed)(const char*, const char*, const char*, const char*, double, double, double, double);
typedef const char* (*TMixedText)(const char*, const char*, const char*, const char*, double, double, double,
                                  double);
#else
constexpr bool kCallsSupported = false;
#endif

}  // namespace

int32_t DLL_Define(const char* library, const char* function, int32_t callConvention, int32_t argumentCount,
                   const bool* stringArguments, bool stringResult) {
  (void)callConvention;  // one convention on this platform
  if (!kCallsSupported || library == nullptr || function == nullptr || argumentCount < 0 ||
      argumentCount > DLL_MAX_ARGUMENTS)
    return -1;
  void* handle = LibraryHandle(library);
  void* address = NativeLibrary_Symbol(handle, function);
  if (address == nullptr) {
    std::string types;
    for (int32_t i = 0; i < argumentCount; ++i) {
      if (i > 0) types += ", ";
      types += stringArguments[i] ? "string" : "double";
    }
    g_pDebugConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [%s].\n", function, library,
                            types.c_str());
    return -1;
  }
  DllFunction f;
  f.m_library = library;
  f.m_name = function;
  f.m_pAddress = address;
  f.m_argumentCount = argumentCount;
  for (int32_t i = 0; i < DLL_MAX_ARGUMENTS; ++i) f.m_stringArguments[i] = i < argumentCount && stringArguments[i];
  f.m_fStringResult = stringResult;
  Functions().push_back(f);
  return static_cast<int32_t>(Functions().size()) - 1;
}

void DLL_Free(const char* library) {
  if (library == nullptr) return;
  std::vector<DllLibrary>& libraries = Libraries();
  for (size_t i = 0; i < libraries.size(); ++i) {
    if (libraries[i].m_name != library) continue;
    NativeLibrary_Close(libraries[i].m_pHandle);
    libraries.erase(libraries.begin() + static_cast<long>(i));
    for (DllFunction& f : Functions())
      if (f.m_library == library) f.m_pAddress = nullptr;
    return;
  }
}

void DLL_FreeAll() {
  for (const DllLibrary& l : Libraries()) NativeLibrary_Close(l.m_pHandle);
  Libraries().clear();
  Functions().clear();
}

void DLL_CallFunction(CInstance*, CInstance*, int32_t index, int argc, RValue* args, RValue* result) {
  RValue_AssignReal(result, 0.0);
  if (index < 0 || index >= static_cast<int32_t>(Functions().size())) return;
  const DllFunction& f = Functions()[static_cast<size_t>(index)];
  if (f.m_pAddress == nullptr || argc != f.m_argumentCount) return;
#if defined(__x86_64__) || defined(__aarch64__)
  const char* texts[4] = {nullptr, nullptr, nullptr, nullptr};
  double numbers[DLL_MAX_ARGUMENTS] = {};
  int32_t textCount = 0, numberCount = 0;
  for (int32_t i = 0; i < argc; ++i) {
    if (f.m_stringArguments[i])
      texts[textCount++] = BuiltinArg_GetString(args, i);
    else
      numbers[numberCount++] = BuiltinArg_GetReal(args, i);
  }
  const double* n = numbers;
  if (textCount == 0) {
    if (f.m_fStringResult) {
      const char* text = reinterpret_cast<TNumbersOnlyText>(f.m_pAddress)(
          n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15]);
      RValue_Destroy(result);
      RValue_SetString(result, text);
    } else {
      RValue_AssignReal(result, reinterpret_cast<TNumbersOnly>(f.m_pAddress)(n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                                                             n[7], n[8], n[9], n[10], n[11], n[12],
                                                                             n[13], n[14], n[15]));
    }
    return;
  }
  if (f.m_fStringResult) {
    const char* text =
        reinterpret_cast<TMixedText>(f.m_pAddress)(texts[0], texts[1], texts[2], texts[3], n[0], n[1], n[2], n[3]);
    RValue_Destroy(result);
    RValue_SetString(result, text);
  } else {
    RValue_AssignReal(result, reinterpret_cast<TMixed>(f.m_pAddress)(texts[0], texts[1], texts[2], texts[3], n[0],
                                                                     n[1], n[2], n[3]));
  }
#endif
}
