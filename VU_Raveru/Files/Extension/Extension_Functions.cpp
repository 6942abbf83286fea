#include "VU_Raveru/Files/Extension/Extension_Functions.h"

#include <cstring>
#include <utility>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"

ExtensionTables g_Extensions;
bool g_fExtensionCallsOff = false;

int32_t Extension_FindFunction(const char* name) {
  if (!name) return -1;
  for (const auto& package : g_Extensions.m_packages) {
    if (!package) continue;
    for (const auto& file : package->m_files) {
      if (!file) continue;
      for (const auto& f : file->m_functions)
        if (f->m_externalName == name || f->m_name == name) return f->m_id;
    }
  }
  return -1;
}

const char* Extension_GetFunctionName(int32_t id) {
  for (const auto& package : g_Extensions.m_packages) {
    if (!package) continue;
    for (const auto& file : package->m_files) {
      if (!file) continue;
      for (const auto& f : file->m_functions)
        if (f->m_id == id && !f->m_name.empty()) return f->m_name.c_str();
    }
  }
  return nullptr;
}

int32_t Extension_FindPackage(const char* name) {
  if (!name) return -1;
  for (size_t i = 0; i < g_Extensions.m_packages.size(); ++i)
    if (g_Extensions.m_packages[i] && g_Extensions.m_packages[i]->m_name == name) return static_cast<int32_t>(i);
  return -1;
}

bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result) {
  if (id < 0 || id >= static_cast<int32_t>(g_Extensions.m_callKind.size())) return false;
  if (g_Extensions.m_callKind[id] != EXTENSION_CALL_LIBRARY) return false;
  const int32_t bound = g_Extensions.m_boundIndex[id];
  // A library that failed to load was reported then; its functions give 0.
  if (bound < 0) RValue_AssignReal(result, 0.0);
  else DLL_CallFunction(self, other, bound, argc, args, result);
  return true;
}

void Extension_FreePackages() {
  g_Extensions.m_packages.clear();
  g_Extensions.m_boundIndex.clear();
  g_Extensions.m_callKind.clear();
}

DLL_RFunction* DLL_GetFunction(int32_t id) {
  if (id < 0 || id >= static_cast<int32_t>(g_Extensions.m_functions.size())) return nullptr;
  return g_Extensions.m_functions[id].get();
}

// Native calls -------------------------------------------------------------------

namespace {

typedef const char* Text;

// Up to four arguments, each a double or a text as the declaration says:
// the parameter list is built one argument at a time, so every type
// combination is its own native call.
template <typename R, typename... Done>
R CallMixed(void* entry, int n, const int32_t* textFlags, const double* numbers, const Text* texts, Done... done) {
  constexpr int i = sizeof...(Done);
  if constexpr (i < 4) {
    if (i < n) {
      if (textFlags[i]) return CallMixed<R>(entry, n, textFlags, numbers, texts, done..., texts[i]);
      return CallMixed<R>(entry, n, textFlags, numbers, texts, done..., numbers[i]);
    }
  }
  return reinterpret_cast<R (*)(Done...)>(entry)(done...);
}

template <size_t>
using Number = double;

template <typename R, size_t... I>
R CallNumbers(void* entry, const double* numbers, std::index_sequence<I...>) {
  return reinterpret_cast<R (*)(Number<I>...)>(entry)(numbers[I]...);
}

// Five to sixteen arguments, all numbers.
template <typename R>
R CallMany(void* entry, int n, const double* numbers) {
  switch (n) {
    case 5: return CallNumbers<R>(entry, numbers, std::make_index_sequence<5>());
    case 6: return CallNumbers<R>(entry, numbers, std::make_index_sequence<6>());
    case 7: return CallNumbers<R>(entry, numbers, std::make_index_sequence<7>());
    case 8: return CallNumbers<R>(entry, numbers, std::make_index_sequence<8>());
    case 9: return CallNumbers<R>(entry, numbers, std::make_index_sequence<9>());
    case 10: return CallNumbers<R>(entry, numbers, std::make_index_sequence<10>());
    case 11: return CallNumbers<R>(entry, numbers, std::make_index_sequence<11>());
    case 12: return CallNumbers<R>(entry, numbers, std::make_index_sequence<12>());
    case 13: return CallNumbers<R>(entry, numbers, std::make_index_sequence<13>());
    case 14: return CallNumbers<R>(entry, numbers, std::make_index_sequence<14>());
    case 15: return CallNumbers<R>(entry, numbers, std::make_index_sequence<15>());
    default: return CallNumbers<R>(entry, numbers, std::make_index_sequence<16>());
  }
}

template <typename R>
R CallNative(const DLL_RFunction* f, int n, const double* numbers, const Text* texts) {
  if (n <= 4) return CallMixed<R>(f->m_pEntry, n, f->m_textFlags, numbers, texts);
  return CallMany<R>(f->m_pEntry, n, numbers);
}

bool IsNumberKind(uint32_t kind) {
  return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL || kind == VALUE_REF;
}

}  // namespace

void DLL_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result) {
  RValue_AssignReal(result, 0.0);
  DLL_RFunction* f = DLL_GetFunction(id);
  if (!f) {
    Error_Report("External function %d is not defined", id);
    return;
  }
  if (!f->m_pModule) {
    Error_Report("External function %s cannot be called: \"%s\" is not loaded", f->m_exportName.c_str(),
                 f->m_path.c_str());
    return;
  }
  typedef void (*TBuiltinShaped)(RValue&, CInstance*, CInstance*, int, RValue*);
  if (f->m_nameForm == DLL_NAME_BUILTIN) {
    // -ext withholds every call into a library, this form too.
    if (!g_fExtensionCallsOff) reinterpret_cast<TBuiltinShaped>(f->m_pEntry)(*result, self, other, argc, args);
    return;
  }
  if (argc != f->m_argumentCount || argc < 0 || argc > DLL_MAX_ARGUMENTS) {
    Error_Report("External function %s takes %d arguments, %d given", f->m_exportName.c_str(), f->m_argumentCount,
                 argc);
    return;
  }
  double numbers[DLL_MAX_ARGUMENTS] = {};
  Text texts[DLL_MAX_ARGUMENTS] = {};
  for (int i = 0; i < argc; ++i) {
    const uint32_t kind = RValue_Kind(&args[i]);
    if (IsNumberKind(kind)) numbers[i] = BuiltinArg_GetReal(args, i);
    if (args[i].kind == VALUE_PTR) texts[i] = static_cast<Text>(args[i].ptr);
    else if (kind == VALUE_STRING) texts[i] = args[i].pStr ? args[i].pStr->m_pText : nullptr;
  }
  if (g_fExtensionCallsOff) return;
  if (f->m_textResult) {
    // The library keeps its text; the result is a copy.
    Text text = CallNative<Text>(f, argc, numbers, texts);
    RValue_SetString(result, text ? text : "");
  } else {
    RValue_AssignReal(result, CallNative<double>(f, argc, numbers, texts));
  }
}
