#include "VU_Raveru/Files/Function/Function_Parameter.h"

#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

namespace {

BUILTIN(F_EnvironmentGetVariable) {
  const char* value = getenv(BuiltinArg_GetString(args, 0));
  RValue_SetString(result, value ? value : "");
}

// The command-line words: the program's path first.
BUILTIN(F_ParameterCount) { RValue_AssignReal(result, g_ArgumentCount); }

BUILTIN(F_ParameterString) {
  const int32_t n = BuiltinArg_GetInt32(args, 0);
  const char* word = n >= 0 && n < g_ArgumentCount ? g_ArgumentList[n] : nullptr;
  RValue_SetString(result, word ? word : "");
}

}  // namespace

void Parameter_AddBuiltins() {
  Function_Add("parameter_count", F_ParameterCount, 0);
  Function_Add("parameter_string", F_ParameterString, 1);
  Function_Add("environment_get_variable", F_EnvironmentGetVariable, 1);
}
