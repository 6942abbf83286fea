#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"

#include <cstring>

#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/VariableMap.h"

RBuiltInVariable g_BuiltInVariables[BUILTIN_VARIABLE_CAPACITY];
int32_t g_BuiltInVariableCount = 0;
int32_t g_BuiltInInstanceVariableCount = 0;

namespace {
typedef CHashMap<const char*, int32_t, CHashMapStringHash> NameIndex;
NameIndex* s_pNameIndex = nullptr;

uint8_t* s_pGlobalFlags = nullptr;
int32_t s_numGlobalFlags = 0;

const char* const kFlagsTag = "VU_Raveru\\Files\\Platform\\cARRAY_STRUCTURE";

RBuiltInVariable* Entry(int32_t index) {
  if (index < 0 || index >= BUILTIN_VARIABLE_CAPACITY) return nullptr;
  return &g_BuiltInVariables[index];
}
}  // namespace

void Variable_BuiltIn_Add(const char* name, TBuiltInGetter getter, TBuiltInSetter setter) {
  if (g_BuiltInVariableCount >= BUILTIN_VARIABLE_CAPACITY) {
    ShowMessageBox("INTERNAL ERROR: Adding too many variables");
    return;
  }
  if (!s_pNameIndex) s_pNameIndex = new NameIndex(8);
  RBuiltInVariable& e = g_BuiltInVariables[g_BuiltInVariableCount];
  if (e.m_pName) MemoryManager::Free(e.m_pName);
  e.m_pName = String_Duplicate(name ? name : "");
  e.m_getter = getter;
  e.m_setter = setter;
  e.m_fSettable = setter != nullptr;
  s_pNameIndex->Insert(e.m_pName, g_BuiltInVariableCount);
  ++g_BuiltInVariableCount;
}

int32_t Variable_BuiltIn_Find(const char* name) {
  if (!s_pNameIndex || !name) return -1;
  int32_t* index = s_pNameIndex->Find(name);
  return index ? *index : -1;
}

const char* Variable_BuiltIn_GetName(int32_t index) {
  if (index < 0 || index >= g_BuiltInVariableCount || !g_BuiltInVariables[index].m_pName)
    return "<unknown built-in variable>";
  return g_BuiltInVariables[index].m_pName;
}

bool Variable_BuiltIn_Get(CInstance* self, int32_t index, int32_t arrayIndex, RValue* out) {
  if (index > BUILTIN_VARIABLE_LAST_ID) return false;
  RValue_Destroy(out);
  RValue_InitUnset(out);
  RBuiltInVariable* e = Entry(index);
  if (!e || !e->m_getter) return false;
  return e->m_getter(self, arrayIndex, out);
}

bool Variable_BuiltIn_Set(CInstance* self, int32_t index, int32_t arrayIndex, const RValue* value) {
  if (index > BUILTIN_VARIABLE_LAST_ID) return false;
  RBuiltInVariable* e = Entry(index);
  if (!e || !e->m_fSettable || !e->m_setter) return false;
  return e->m_setter(self, arrayIndex, value);
}

void Variable_BuiltIn_Clear() {
  // The name index keys are the entries' names: empty it before they go.
  if (s_pNameIndex) s_pNameIndex->Clear();
  for (RBuiltInVariable& e : g_BuiltInVariables) {
    if (e.m_pName) MemoryManager::Free(e.m_pName);
    e = RBuiltInVariable{};
  }
  g_BuiltInVariableCount = 0;
  g_BuiltInInstanceVariableCount = 0;
  Variable_GlobalFlags_Resize(0);
}

void Variable_BuiltIn_RecordInstanceCount() { g_BuiltInInstanceVariableCount = g_BuiltInVariableCount; }

// --- global flags ---

void Variable_GlobalFlags_Init() {
  if (s_pGlobalFlags) MemoryManager::Free(s_pGlobalFlags);
  s_pGlobalFlags = static_cast<uint8_t*>(MemoryManager::Alloc(GLOBAL_FLAGS_START_COUNT, kFlagsTag, 93, true));
  s_numGlobalFlags = s_pGlobalFlags ? GLOBAL_FLAGS_START_COUNT : 0;
}

void Variable_GlobalFlags_Resize(int32_t count) {
  if (count <= 0) {
    if (s_pGlobalFlags) MemoryManager::Free(s_pGlobalFlags);
    s_pGlobalFlags = nullptr;
    s_numGlobalFlags = 0;
    return;
  }
  auto* flags = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(count), kFlagsTag, 93, true));
  if (!flags) return;
  if (s_pGlobalFlags) {
    memcpy(flags, s_pGlobalFlags, static_cast<size_t>(count < s_numGlobalFlags ? count : s_numGlobalFlags));
    MemoryManager::Free(s_pGlobalFlags);
  }
  s_pGlobalFlags = flags;
  s_numGlobalFlags = count;
}

int32_t Variable_GlobalFlags_Count() { return s_numGlobalFlags; }

uint8_t Variable_GlobalFlags_Get(int32_t index) {
  if (index < 0 || index >= s_numGlobalFlags) return 0;
  return s_pGlobalFlags[index];
}

void Variable_SetGlobalFlag(int32_t id, bool global) {
  int32_t index = id - VARIABLE_USER_BASE;
  if (index < 0) return;
  if (index >= s_numGlobalFlags) {
    if (!global || index >= (1 << 28)) return;
    int32_t count = s_numGlobalFlags > 0 ? s_numGlobalFlags : GLOBAL_FLAGS_START_COUNT;
    while (count <= index) count *= 2;
    Variable_GlobalFlags_Resize(count);
    if (index >= s_numGlobalFlags) return;
  }
  s_pGlobalFlags[index] = global ? 1 : 0;
}

bool Variable_IsGlobal(int32_t id) { return Variable_GlobalFlags_Get(id - VARIABLE_USER_BASE) != 0; }
