#include "VU_Raveru/Files/Extension/Extension_Builtins.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Library.h"
#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

namespace {

// The live-wallpaper refusal; true when the builtin must stop.
bool RefusedInWallpaper(const char* name) {
  if (!g_fWallpaper) return false;
  Error_Report("Error :: %s invalid in a Live Wallpaper\n", name);
  return true;
}

// external_define(library, name, call type, result type, argument count,
// argument types...): the function id, or -1.
BUILTIN(F_ExternalDefine) {
  RValue_AssignReal(result, -1.0);
  if (RefusedInWallpaper("external_define")) return;
  if (argc <= 4 || BuiltinArg_GetInt32(args, 4) != argc - 5) {
    Error_Report("Wrong number of arguments to external_define()");
    return;
  }
  const int32_t count = argc - 5;
  if (count > DLL_MAX_ARGUMENTS) {
    Error_Report("DLL functions can have at most 16 arguments");
    return;
  }
  int32_t textFlags[DLL_MAX_ARGUMENTS] = {};
  bool anyText = false;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = BuiltinArg_GetInt32(args, 5 + i);
    textFlags[i] = type == 1;
    anyText = anyText || type != 0;
  }
  if (count > 4 && anyText) {
    Error_Report("DLL functions with more than 4 arguments cannot have string arguments");
    return;
  }
  const char* library = BuiltinArg_GetString(args, 0);
  const char* name = BuiltinArg_GetString(args, 1);
  const int32_t callType = BuiltinArg_GetInt32(args, 2);
  const bool textResult = BuiltinArg_GetInt32(args, 3) == 1;
  const int32_t id = DLL_DefineFunction(library, name, callType, count, textFlags, textResult);
  RValue_AssignReal(result, id);
  if (id < 0) Error_Report("Error defining an external function.");
}

BUILTIN(F_ExternalCall) {
  RValue_AssignReal(result, -1.0);
  if (RefusedInWallpaper("external_call") || argc < 1) return;
  const int32_t id = BuiltinArg_GetInt32(args, 0);
  if (id < 0) return;
  DLL_CallFunction(self, other, id, argc - 1, args + 1, result);
}

BUILTIN(F_ExternalFree) {
  if (RefusedInWallpaper("external_free")) return;
  DLL_FreeLibrary(BuiltinArg_GetString(args, 0));
}

// Whether a native library lies in the game's folder (never the save area).
BUILTIN(F_DllExists) {
  RValue_AssignReal(result, DLL_InGameFolder(BuiltinArg_GetString(args, 0)) ? 1.0 : 0.0);
}

// The package named by argument 0, or -1 after the argument-count report.
int32_t PackageArg(const char* name, int argc, int wanted, RValue* args) {
  if (argc != wanted) {
    Error_Report("%s() - requires %s to be passed in", name, wanted == 1 ? "one argument" : "two arguments");
    return -1;
  }
  return Extension_FindPackage(BuiltinArg_GetString(args, 0));
}

BUILTIN(F_ExtensionExists) {
  RValue_AssignReal(result, 0.0);
  if (argc != 1) {
    PackageArg("extension_exists", argc, 1, args);
    return;
  }
  RValue_AssignReal(result, Extension_FindPackage(BuiltinArg_GetString(args, 0)) >= 0 ? 1.0 : 0.0);
}

BUILTIN(F_ExtensionGetVersion) {
  const int32_t package = PackageArg("extension_get_version", argc, 1, args);
  if (package >= 0) Extension_GetVersion(package, result);
}

BUILTIN(F_ExtensionGetOptionCount) {
  const int32_t package = PackageArg("extension_get_option_count", argc, 1, args);
  if (package >= 0) Extension_GetOptionCount(package, result);
}

BUILTIN(F_ExtensionGetOptionNames) {
  const int32_t package = PackageArg("extension_get_option_names", argc, 1, args);
  if (package >= 0) Extension_GetOptionNames(package, result);
}

BUILTIN(F_ExtensionGetOptions) {
  const int32_t package = PackageArg("extension_get_options", argc, 1, args);
  if (package >= 0) Extension_GetOptions(package, result);
}

BUILTIN(F_ExtensionGetOptionValue) {
  const int32_t package = PackageArg("extension_get_option_value", argc, 2, args);
  if (package >= 0) Extension_GetOptionValue(package, BuiltinArg_GetString(args, 1), result);
}

}  // namespace

void Extension_AddBuiltins() {
  Function_Add("external_call", F_ExternalCall, -1);
  Function_Add("external_define", F_ExternalDefine, -1);
  Function_Add("external_free", F_ExternalFree, 1);
  Function_Add("dll_exists", F_DllExists, 1);
  Function_Add("extension_exists", F_ExtensionExists, 1);
  Function_Add("extension_get_version", F_ExtensionGetVersion, 1);
  Function_Add("extension_get_option_count", F_ExtensionGetOptionCount, 1);
  Function_Add("extension_get_option_names", F_ExtensionGetOptionNames, 1);
  Function_Add("extension_get_options", F_ExtensionGetOptions, 1);
  Function_Add("extension_get_option_value", F_ExtensionGetOptionValue, 2);
}
