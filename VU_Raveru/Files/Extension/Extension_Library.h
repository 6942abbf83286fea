// Native libraries named by the game: loading by file name (".dll" names
// are the game's; the library here is the ".so" of the same name), export
// lookup under three name forms, binding with its limits, freeing, the
// load-failure diagnosis and the options file's pre-graphics call.
//
// A library name is a plain file name: it is looked up in the game's
// folder, else on the system's library path. A name with a folder part is
// refused, so data never points the loader at another place. Main thread.
#pragma once
#include <cstdint>
#include <string>

// The dynamic loader (tests replace it; null restores the system's).
struct NativeLoader {
  void* (*Open)(const char* path);
  void* (*Symbol)(void* module, const char* name);
  void (*Close)(void* module);
  const char* (*LastError)();
};
void DLL_SetLoader(const NativeLoader* loader);

// The path a library name loads from: its path in the game's folder when
// the file is there, else the name itself for the library path. ".dll" at
// the end becomes ".so". False (empty path) for a name that is not a plain
// file name.
bool DLL_ResolvePath(const char* name, char* out, int32_t size);
// Whether the library of that name lies in the game's folder under the
// name the loader asks for first or one of its variants; the save area is
// never looked at. False for a name that is not a plain file name.
bool DLL_InGameFolder(const char* name);
// Loads a library by name, trying the name variants (lib%s, %s_x64, ...);
// writes the resolved path of the name asked for; the module, or null after
// the load-failure report.
void* DLL_Load(const char* name, char* path, int32_t size);
// The export under its plain name, "_name@bytes" or the builtin-shaped
// decorated name (the compiler's and this platform's); null when none.
void* DLL_FindExport(void* module, const char* name, int32_t argumentCount, const int32_t* textFlags,
                     int32_t* nameForm);
// Binds an export of a loaded module: its function id, or -1. Without text
// flags a missing export is not reported. The same library path and export
// name give the same id, with the new declaration (and, when the library
// was freed, the export bound again).
int32_t DLL_BindFunction(void* module, const char* path, const char* exportName, int32_t callType,
                         int32_t argumentCount, const int32_t* textFlags, int32_t textResult);
// DLL_Load, then DLL_BindFunction (external_define).
int32_t DLL_DefineFunction(const char* name, const char* exportName, int32_t callType, int32_t argumentCount,
                           const int32_t* textFlags, int32_t textResult);
// Frees the library loaded under that name; its functions are no longer
// callable (external_free).
void DLL_FreeLibrary(const char* name);
// options.ini's hook: the first library of the '|' list that the game's
// folder has gets its export called with the argument text.
void DLL_CallPreGraphicsInit(const char* libraries, const char* exportName, const char* argument);

// Why a library file cannot be loaded ("" when nothing is found).
std::string DLL_InspectFile(const char* path);
// The display text of an ELF machine number ("Unknown" for others).
const char* DLL_MachineTypeName(int32_t machine);
// Frees every loaded library and forgets every bound function (shutdown,
// tests).
void DLL_FreeAll();
