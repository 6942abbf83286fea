// Builtin variables: the table of names with their getters and setters,
// and the per-variable global flags of user variables.
#pragma once
#include <cstdint>

struct RValue;
class CInstance;

// Getter: (instance, array index, out value). Setter: (instance, array
// index, value). Global builtins receive the caller's self.
typedef bool (*TBuiltInGetter)(CInstance* self, int32_t arrayIndex, RValue* out);
typedef bool (*TBuiltInSetter)(CInstance* self, int32_t arrayIndex, const RValue* value);

constexpr int32_t BUILTIN_VARIABLE_CAPACITY = 500;
// Ids up to this one are builtin variables.
constexpr int32_t BUILTIN_VARIABLE_LAST_ID = 9999;

struct RBuiltInVariable {
  char* m_pName;  // own copy
  TBuiltInGetter m_getter;
  TBuiltInSetter m_setter;
  bool m_fSettable;
};

extern RBuiltInVariable g_BuiltInVariables[BUILTIN_VARIABLE_CAPACITY];
extern int32_t g_BuiltInVariableCount;
// Entries below this index are instance variables (served on instances).
extern int32_t g_BuiltInInstanceVariableCount;

void Variable_BuiltIn_Add(const char* name, TBuiltInGetter getter, TBuiltInSetter setter);
// The entry index of a name, or -1.
int32_t Variable_BuiltIn_Find(const char* name);
// The name, or "<unknown built-in variable>".
const char* Variable_BuiltIn_GetName(int32_t index);
bool Variable_BuiltIn_Get(CInstance* self, int32_t index, int32_t arrayIndex, RValue* out);
bool Variable_BuiltIn_Set(CInstance* self, int32_t index, int32_t arrayIndex, const RValue* value);
// Frees the names, zeroes the table and its name index, frees the global
// flag table.
void Variable_BuiltIn_Clear();
// Records the current count as the instance-builtin count (after the
// instance variables are registered).
void Variable_BuiltIn_RecordInstanceCount();

// Per-user-variable global flags (index = id - 100000).
constexpr int32_t GLOBAL_FLAGS_START_COUNT = 10000;
// Makes the table with 10000 zero entries (a table in place is replaced).
void Variable_GlobalFlags_Init();
// New size, zero-filled; 0 frees the table.
void Variable_GlobalFlags_Resize(int32_t count);
int32_t Variable_GlobalFlags_Count();
// The flag of entry index (0 outside the table).
uint8_t Variable_GlobalFlags_Get(int32_t index);
// Sets a user variable's flag; the table grows to hold it.
void Variable_SetGlobalFlag(int32_t id, bool global);
// The global flag of a user variable; false outside the table.
bool Variable_IsGlobal(int32_t id);
