#include "VU_Raveru/Files/Function/Function_Script.h"

#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Method.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

// Constructors may be called while a script_execute call runs.
class ConstructionAllowance {
 public:
  ConstructionAllowance() : m_saved(g_PendingConstructions) { g_PendingConstructions = 1; }
  ~ConstructionAllowance() { g_PendingConstructions = m_saved; }
  ConstructionAllowance(const ConstructionAllowance&) = delete;
  ConstructionAllowance& operator=(const ConstructionAllowance&) = delete;

 private:
  int32_t m_saved;
};

// Argument copies of script_execute_ext, released on every exit.
struct ArgumentCopies {
  std::vector<RValue> values;
  ~ArgumentCopies() {
    for (RValue& v : values) RValue_Destroy(&v);
  }
};

bool IsFunctionObject(const RValue* v) {
  return RValue_Kind(v) == VALUE_OBJECT && v->pObj && XevObjectBase_IsFunction(v->pObj);
}

// The function index of argument 0: a function object's index, else a
// script reference read leniently.
int32_t ReadFunctionIndex(RValue* args) {
  if (IsFunctionObject(&args[0])) return Method_GetFunctionIndex(args[0].pObj);
  return BuiltinArg_GetRefInRange(args, 0, REFTYPE_SCRIPT, Script_GetCount(), nullptr, true);
}

}  // namespace

void Script_ExecuteByIndex(RValue* result, CInstance* self, CInstance* other, int32_t index, int argc,
                           RValue* args) {
  if (argc < 0) argc = 0;
  ConstructionAllowance allowance;
  if (index >= 0 && index < FUNCTION_INDEX_SCRIPT && index < g_BuiltinFunctionCount) {
    const BuiltinFunctionEntry* row = &g_pBuiltinFunctions[index];
    CurrentBuiltinScope current(row);
    row->m_pFunction(result, self, other, argc, args);
    return;
  }
  // Only a slot of the script table names a script: 200000 + n is not
  // script n again.
  int32_t slot = index - FUNCTION_INDEX_SCRIPT;
  if (index < FUNCTION_INDEX_SCRIPT || slot >= Script_GetCount() || !Script_Exists(slot)) {
    Error_Report("Trying to execute non-existing script.");
    return;
  }
  ScopedValue scriptResult;
  ScriptArgList list{argc, args};
  Script_RunWithArgList(index, self, other, argc, &scriptResult.v, &list);
  RValue_Assign(result, &scriptResult.v);
}

BUILTIN(F_ScriptExecute) {
  if (argc < 1) return;
  int32_t index = ReadFunctionIndex(args);
  Script_ExecuteByIndex(result, self, other, index, argc - 1, argc > 1 ? args + 1 : nullptr);
}

BUILTIN(F_ScriptExecuteExt) {
  if (argc < 1) return;
  int32_t index = ReadFunctionIndex(args);
  ArgumentCopies copies;
  if (argc >= 2) {
    if (RValue_Kind(&args[1]) != VALUE_ARRAY) {
      Error_Report("script_execute_ext : argument 2 is not an array");
      return;
    }
    RefArray* array = args[1].pArr;
    int32_t length = array ? array->m_length : 0;
    int32_t offset = argc >= 3 ? BuiltinArg_GetInt32(args, 2) : 0;
    if (offset < 0 || offset > length) {
      Error_Report("array base offset %d is out of range 0..%d", offset, length);
      return;
    }
    int32_t count = length - offset;
    if (argc >= 4) {
      int32_t asked = BuiltinArg_GetInt32(args, 3);
      // A negative count passes nothing.
      if (asked < 0) asked = 0;
      if (asked < count) count = asked;
    }
    copies.values.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) RValue_CopyConstruct(&copies.values[i], &array->m_pItems[offset + i]);
  }
  int n = static_cast<int>(copies.values.size());
  Script_ExecuteByIndex(result, self, other, index, n, n > 0 ? copies.values.data() : nullptr);
}

BUILTIN(F_ScriptExists) {
  if (argc < 1) {
    RValue_AssignReal(result, 0.0);
    return;
  }
  int32_t index = BuiltinArg_GetRefIndex(args, 0, REFTYPE_SCRIPT, true);
  RValue_AssignReal(result, Script_Exists(index) ? 1.0 : 0.0);
}

BUILTIN(F_ScriptGetName) {
  if (argc < 1) return;
  if (IsFunctionObject(&args[0])) {
    CScriptRef* function = static_cast<CScriptRef*>(args[0].pObj);
    if (!function->m_pName && function->m_pCompiled) {
      if (CScript* script = Script_FindByFunction(function->m_pCompiled)) function->m_pName = script->m_pName;
    }
    if (!function->m_pName && function->m_pScript) function->m_pName = function->m_pScript->m_pName;
    if (function->m_pName) RValue_SetString(result, Method_PlainName(function->m_pName));
    return;
  }
  int32_t index = BuiltinArg_GetRefInRange(args, 0, REFTYPE_SCRIPT, Script_GetCount(), nullptr, true);
  const char* name;
  if (index < 0)
    name = "<undefined>";
  else if (index < FUNCTION_INDEX_SCRIPT)
    name = index < g_BuiltinFunctionCount ? g_pBuiltinFunctions[index].m_pName : "<unknown>";
  else
    name = Script_GetName(index);
  RValue_SetString(result, name ? name : "<undefined>");
}

void Script_AddBuiltins() {
  Function_Add("script_exists", F_ScriptExists, 1);
  Function_Add("script_get_name", F_ScriptGetName, 1);
  Function_Add("script_execute", F_ScriptExecute, -1);
  Function_Add("script_execute_ext", F_ScriptExecuteExt, -1);
}
