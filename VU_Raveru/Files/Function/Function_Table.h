// The builtin function table: every builtin, entered once at start-up in
// registration order and known from then on by its row index.
#pragma once
#include <cstddef>
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

// Function index ranges: builtins 0 .. count - 1, scripts 100000 + n,
// extension functions 500000 + n.
constexpr int32_t FUNCTION_INDEX_SCRIPT = 100000;
constexpr int32_t FUNCTION_INDEX_EXTENSION = 500000;

struct BuiltinFunctionEntry {
  const char* m_pName;  // not copied: registrars pass string constants
  TRoutine m_pFunction;
  int32_t m_argumentCount;  // -1: any number
};

// The rows; grows by 500 rows at a time.
extern BuiltinFunctionEntry* g_pBuiltinFunctions;
extern int32_t g_BuiltinFunctionCount;
extern int32_t g_BuiltinFunctionCapacity;

// Registers one builtin. The flag is accepted and ignored. A name that is
// already registered is reported; the later row wins lookups by name.
void Function_Add(const char* name, TRoutine function, int32_t argumentCount, bool flag = false);
// Resolves a name to a function index: scripts, then extension functions,
// then builtins. False and -1 when unknown (null and empty included).
bool Function_Find(const char* name, int32_t* index);
// The builtin row of a name in the builtin table alone, or -1.
int32_t Function_FindBuiltin(const char* name);
// Copies row index into the outputs; outside the table nothing is written.
void Function_GetInfo(int32_t index, const char** name, TRoutine* function, int32_t* argumentCount);
// Replaces the routine of a registered builtin; unknown names are ignored.
void Function_Replace(const char* name, TRoutine function);
// Releases the rows (shutdown).
void Function_Free();

// One shared signature of a builtin routine: BUILTIN(F_Name) { ... }.
#define BUILTIN(name) void name(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args)

// A family's registrar, <Family>_AddBuiltins: its registration table, one
// Function_Add per builtin in index order; it calls no other registrar.
typedef void (*TFunctionRegistrar)();
// A family as the start-up lists it: the label announced on the debug
// console (null: none) and its registrars in order.
struct BuiltinFamily {
  const char* m_pAnnouncement;
  TFunctionRegistrar m_registrars[16];
};
// The start-up hands over its families in registration order (kept, not
// copied).
void Function_SetFamilies(const BuiltinFamily* families, size_t count);
// Runs the registrars of the families handed over, family by family,
// announcing each on the debug console, then "Fini".
void InitQTXFunctions();
