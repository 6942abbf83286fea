// Extension functions as the code runtime sees them: the extension
// packages of the data file with their functions, the id tables that bind
// function ids to library functions, the table of bound library functions
// (external_define and packages) and the call of a bound function with
// numbers and texts. Loading libraries and binding their exports lives in
// Extension_Library; reading packages in Extension_Packages. Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RValue.h"

class CExtensionPackage;

constexpr int32_t DLL_MAX_ARGUMENTS = 16;
// Argument and result types of a package function.
constexpr int32_t EXTENSION_TYPE_TEXT = 1;
// Call kinds of the id table.
constexpr int32_t EXTENSION_CALL_LIBRARY = 0;
constexpr int32_t EXTENSION_CALL_NONE = 5;  // a function of a file of kind 5
// Name forms an export was found under.
constexpr int32_t DLL_NAME_PLAIN = 0, DLL_NAME_DECORATED = 1, DLL_NAME_BUILTIN = 2;

class CExtensionFunction {
 public:
  virtual ~CExtensionFunction() = default;
  std::string m_name;
  std::string m_externalName;
  int32_t m_kind = 0;
  int32_t m_id = 0;
  int32_t m_argumentCount = -1;
  int32_t m_argumentTypes[DLL_MAX_ARGUMENTS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  int32_t m_resultType = 2;
  CExtensionPackage* m_pPackage = nullptr;
};

class CExtensionOption {
 public:
  virtual ~CExtensionOption() = default;
  std::string m_name;
  std::string m_value;  // Base64
  int32_t m_kind = 0;
};

class CExtensionFile {
 public:
  virtual ~CExtensionFile() = default;
  std::string m_fileName;
  int32_t m_kind = 0;
  std::string m_initName;
  std::string m_finalName;
  std::vector<std::unique_ptr<CExtensionFunction>> m_functions;
};

class CExtensionPackage {
 public:
  virtual ~CExtensionPackage() = default;
  std::string m_name;
  std::string m_version;
  std::string m_origin;  // "PlimsaGames": comes with the engine, no library bound
  std::string m_fourth;
  std::vector<std::unique_ptr<CExtensionFile>> m_files;  // null: an empty entry
  std::vector<std::unique_ptr<CExtensionOption>> m_options;
};

// One bound function of a native library.
struct DLL_RFunction {
  std::string m_path;  // the resolved library path it was bound under
  void* m_pModule = nullptr;  // null once the library was freed
  std::string m_exportName;   // as asked for
  void* m_pEntry = nullptr;
  int32_t m_nameForm = DLL_NAME_PLAIN;
  int32_t m_argumentCount = 0;
  int32_t m_textFlags[DLL_MAX_ARGUMENTS] = {};
  int32_t m_textResult = 0;
};

// The state of the extension functions.
struct ExtensionTables {
  std::vector<std::unique_ptr<CExtensionPackage>> m_packages;  // chunk order; null slots
  // By function id: the bound-function id and the call kind (-1 unbound).
  std::vector<int32_t> m_boundIndex;
  std::vector<int32_t> m_callKind;
  // Bound functions by id; never removed or reused.
  std::vector<std::unique_ptr<DLL_RFunction>> m_functions;
};
extern ExtensionTables g_Extensions;

// -ext: calls of library functions are skipped (results stay 0), the
// builtin-shaped ones and the RegisterCallbacks call at binding too.
extern bool g_fExtensionCallsOff;

// The id of the first function (package, file, function order) whose
// external name or name is name, or -1.
int32_t Extension_FindFunction(const char* name);
// The name of the first function with that id (packages where it is
// missing or empty skipped), or null.
const char* Extension_GetFunctionName(int32_t id);
// The package of that name (byte compare), or -1.
int32_t Extension_FindPackage(const char* name);
// Calls extension function id: true when a library function was called.
bool Extension_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result);

// The bound function of an id, or null.
DLL_RFunction* DLL_GetFunction(int32_t id);
// Calls bound function id with argc values; the result is a real or a
// string by the declaration. An id outside the table, a library that is not
// loaded or a wrong argument count is reported and gives real 0.
void DLL_CallFunction(CInstance* self, CInstance* other, int32_t id, int argc, RValue* args, RValue* result);
// Forgets every package and id (the bound-function table stays).
void Extension_FreePackages();
