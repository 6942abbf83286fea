// The builtin function table: every builtin, entered once at start-up in
// registration order and known from then on by its row index.
#pragma once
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

// A family's registrar: calls Function_Add once per builtin.
typedef void (*TFunctionRegistrar)();
// Runs the registrars family by family, announcing each family on the
// debug console.
void InitQTXFunctions();
