#include "VU_Raveru/Files/Function/Function_Table.h"

#include <string>
#include <unordered_map>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Platform/MemoryManager.h"

BuiltinFunctionEntry* g_pBuiltinFunctions = nullptr;
int32_t g_BuiltinFunctionCount = 0;
int32_t g_BuiltinFunctionCapacity = 0;

namespace {

constexpr int32_t kGrowRows = 500;

// Name (own copy) to row index.
std::unordered_map<std::string, int32_t>& NameIndex() {
  static std::unordered_map<std::string, int32_t> index;
  return index;
}

// The start-up's families.
const BuiltinFamily* s_pFamilies = nullptr;
size_t s_familyCount = 0;

}  // namespace

void Function_Add(const char* name, TRoutine function, int32_t argumentCount, bool flag) {
  (void)flag;
  if (g_BuiltinFunctionCount >= g_BuiltinFunctionCapacity) {
    g_BuiltinFunctionCapacity += kGrowRows;
    MemoryManager_Resize(g_pBuiltinFunctions,
                         static_cast<size_t>(g_BuiltinFunctionCapacity) * sizeof(BuiltinFunctionEntry),
                         "VU_Raveru\\Files\\Code\\Code_Function", 60);
  }
  BuiltinFunctionEntry& row = g_pBuiltinFunctions[g_BuiltinFunctionCount];
  row.m_pName = name;
  row.m_pFunction = function;
  row.m_argumentCount = argumentCount;
  ++g_BuiltinFunctionCount;

  const char* key = name ? name : "";
  auto& index = NameIndex();
  auto found = index.find(key);
  if (found != index.end()) {
    Error_Report("Function_Add being called twice for the same function name %s", key);
    found->second = g_BuiltinFunctionCount - 1;
  } else {
    index.emplace(key, g_BuiltinFunctionCount - 1);
  }
}

int32_t Function_FindBuiltin(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  auto& index = NameIndex();
  auto found = index.find(name);
  return found != index.end() ? found->second : -1;
}

bool Function_Find(const char* name, int32_t* index) {
  *index = -1;
  if (name == nullptr || *name == '\0') return false;
  int32_t script = Script_Find(name);
  if (script >= 0) {
    *index = FUNCTION_INDEX_SCRIPT + script;
    return true;
  }
  int32_t extension = Extension_FindFunction(name);
  if (extension >= 0) {
    *index = FUNCTION_INDEX_EXTENSION + extension;
    return true;
  }
  *index = Function_FindBuiltin(name);
  return *index >= 0;
}

void Function_GetInfo(int32_t index, const char** name, TRoutine* function, int32_t* argumentCount) {
  if (index < 0 || index >= g_BuiltinFunctionCount) return;
  const BuiltinFunctionEntry& row = g_pBuiltinFunctions[index];
  // Outputs a caller does not want may be null.
  if (name) *name = row.m_pName;
  if (function) *function = row.m_pFunction;
  if (argumentCount) *argumentCount = row.m_argumentCount;
}

void Function_Replace(const char* name, TRoutine function) {
  int32_t row = Function_FindBuiltin(name);
  if (row >= 0 && row < g_BuiltinFunctionCount) g_pBuiltinFunctions[row].m_pFunction = function;
}

void Function_Free() {
  MemoryManager::Free(g_pBuiltinFunctions);
  g_pBuiltinFunctions = nullptr;
  g_BuiltinFunctionCount = 0;
  g_BuiltinFunctionCapacity = 0;
  // Rows are gone: names must not resolve to them any more.
  NameIndex().clear();
}

void Function_SetFamilies(const BuiltinFamily* families, size_t count) {
  s_pFamilies = families;
  s_familyCount = families ? count : 0;
}

void InitQTXFunctions() {
  for (size_t i = 0; i < s_familyCount; ++i) {
    const BuiltinFamily& family = s_pFamilies[i];
    if (family.m_pAnnouncement) g_pDebugConsole->Output("%s", family.m_pAnnouncement);
    for (TFunctionRegistrar registrar : family.m_registrars)
      if (registrar) registrar();
  }
  g_pDebugConsole->Output("%s", "Fini\n");
}
