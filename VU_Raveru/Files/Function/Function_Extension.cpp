#include "VU_Raveru/Files/Function/Function_Extension.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Extension.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Extension/Extension_DLL.h"
#include "VU_Raveru/Files/Extension/Extension_Packages.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

bool g_fNativeCallsWithheld = false;

namespace {

// A live wallpaper loads no native code: said, and the call goes on.
void WallpaperNote(const char* builtin) {
  if (g_fWallpaper) g_pDebugConsole->Output("Error :: %s invalid in a Live Wallpaper\n", builtin);
}

void F_ExternalDefine(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  RValue_AssignReal(result, -1.0);
  WallpaperNote("external_define");
  if (argc < 5) {
    Error_Report("Wrong number of arguments to external_define()");
    return;
  }
  const char* library = BuiltinArg_GetString(args, 0);
  const char* function = BuiltinArg_GetString(args, 1);
  int32_t convention = BuiltinArg_GetInt32(args, 2);
  int32_t resultType = BuiltinArg_GetInt32(args, 3);
  int32_t n = BuiltinArg_GetInt32(args, 4);
  if (argc != n + 5) {
    Error_Report("Wrong number of arguments to external_define()");
    return;
  }
  if (n > DLL_MAX_ARGUMENTS) {
    Error_Report("DLL functions can have at most 16 arguments");
    return;
  }
  bool strings[DLL_MAX_ARGUMENTS] = {};
  for (int32_t i = 0; i < n; ++i) {
    int32_t type = BuiltinArg_GetInt32(args, 5 + i);
    if (n > 4 && type != 0) {
      Error_Report("DLL functions with more than 4 arguments cannot have string arguments");
      return;
    }
    strings[i] = type == 1;
  }
  int32_t index = DLL_Define(library, function, convention, n, strings, resultType == 1);
  RValue_AssignReal(result, index);
  if (index < 0) Error_Report("Error defining an external function.");
}

void F_ExternalCall(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args) {
  WallpaperNote("external_call");
  int32_t index = argc > 0 ? BuiltinArg_GetInt32(args, 0) : -1;
  if (index < 0) {
    RValue_AssignReal(result, -1.0);
    return;
  }
  DLL_CallFunction(self, other, index, argc - 1, args + 1, result);
}

void F_ExternalFree(RValue*, CInstance*, CInstance*, int argc, RValue* args) {
  WallpaperNote("external_free");
  if (argc > 0) DLL_Free(BuiltinArg_GetString(args, 0));
}

// The queries check their own argument count; query (package, result).
void PackageQuery(RValue* result, int argc, RValue* args, const char* message, void (*query)(int32_t, RValue*)) {
  if (argc != 1) {
    Error_Report("%s", message);
    return;
  }
  query(Extension_FindPackage(BuiltinArg_GetString(args, 0)), result);
}

void F_ExtensionExists(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  PackageQuery(result, argc, args, "extension_exists() - requires one argument to be passed in",
               [](int32_t package, RValue* r) { RValue_AssignReal(r, package >= 0 ? 1.0 : 0.0); });
}

void F_ExtensionGetVersion(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  PackageQuery(result, argc, args, "extension_get_version() - requires one argument to be passed in",
               Extension_GetVersion);
}

void F_ExtensionGetOptions(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  PackageQuery(result, argc, args, "extension_get_options() - requires one argument to be passed in",
               Extension_GetOptions);
}

void F_ExtensionGetOptionCount(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  PackageQuery(result, argc, args, "extension_get_option_count() - requires one argument to be passed in",
               Extension_GetOptionCount);
}

void F_ExtensionGetOptionNames(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  PackageQuery(result, argc, args, "extension_get_option_names() - requires one argument to be passed in",
               Extension_GetOptionNames);
}

void F_ExtensionGetOptionValue(RValue* result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 2) {
    Error_Report("extension_get_option_value() - requires two arguments to be passed in");
    return;
  }
  const char* package = BuiltinArg_GetString(args, 0);
  Extension_GetOptionValue(Extension_FindPackage(package), BuiltinArg_GetString(args, 1), result);
}

}  // namespace

void External_AddBuiltins() {
  if (g_fNativeCallsWithheld) return;
  Function_Add("external_define", F_ExternalDefine, -1);
  Function_Add("external_call", F_ExternalCall, -1);
  Function_Add("external_free", F_ExternalFree, 1);
}

void Extension_AddBuiltins() {
  Function_Add("extension_exists", F_ExtensionExists, 1);
  Function_Add("extension_get_version", F_ExtensionGetVersion, 1);
  Function_Add("extension_get_options", F_ExtensionGetOptions, 1);
  Function_Add("extension_get_option_count", F_ExtensionGetOptionCount, 1);
  Function_Add("extension_get_option_names", F_ExtensionGetOptionNames, 1);
  Function_Add("extension_get_option_value", F_ExtensionGetOptionValue, 2);
}
