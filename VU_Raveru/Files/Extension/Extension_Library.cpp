#include "VU_Raveru/Files/Extension/Extension_Library.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/linux/NativeLibrary.h"

namespace {

constexpr int32_t kPathSize = 1024;
constexpr int32_t kNameSize = 512;

const NativeLoader kSystemLoader = {NativeLibrary_Open, NativeLibrary_Symbol, NativeLibrary_Close,
                                    NativeLibrary_LastError};

struct LibraryState {
  const NativeLoader* m_pLoader = &kSystemLoader;
  // The last path a diagnosis was made for, and the diagnosis.
  std::string m_failedPath;
  std::string m_diagnosis;
};
LibraryState g_Library;

const NativeLoader& Loader() { return *g_Library.m_pLoader; }

void Copy(char* out, int32_t size, const std::string& text) {
  if (size <= 0) return;
  snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
}

bool IsPlainFileName(const char* name) {
  if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  return strpbrk(name, "/\\") == nullptr;
}

// The game's name for a library ("x.dll") as this platform's ("x.so").
std::string PlatformName(const char* name) {
  std::string s = name;
  if (s.size() >= 4 && strcasecmp(s.c_str() + s.size() - 4, ".dll") == 0) s.replace(s.size() - 4, 4, ".so");
  return s;
}

// A module already held by a bound function of this path, or a fresh load.
void* LoadResolved(const std::string& path) {
  for (const auto& f : g_Extensions.m_functions)
    if (f->m_pModule && f->m_path == path) return f->m_pModule;
  return Loader().Open(path.c_str());
}

// The variants of a library's base name, after the name itself.
std::vector<std::string> NameVariants(const char* name) {
  std::vector<std::string> names;
  const std::string platformName = PlatformName(name);
  const size_t dot = platformName.rfind('.');
  if (dot == std::string::npos) return names;
  const std::string base = platformName.substr(0, dot), extension = platformName.substr(dot);
  static const char* const kPatterns[] = {"lib%s", "%s_x64", "lib%s_x64", "%s_arm", "lib%s_arm", "%s_arm64",
                                          "lib%s_arm64"};
  for (const char* pattern : kPatterns) {
    char variant[kPathSize];
    snprintf(variant, sizeof variant, pattern, base.c_str());
    names.push_back(variant + extension);
  }
  return names;
}

// The unchanged name first, then the variants of its base name.
void* LoadWithNameVariants(const char* name, const std::string& resolved) {
  void* module = LoadResolved(resolved);
  if (module) return module;
  for (const std::string& variant : NameVariants(name)) {
    char path[kPathSize];
    if (!DLL_ResolvePath(variant.c_str(), path, sizeof path)) continue;
    module = LoadResolved(path);
    if (module) return module;
  }
  return nullptr;
}

std::string WithoutLineEnds(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

// The machine number of this program.
#if defined(__aarch64__)
constexpr int32_t kOwnMachine = 183;
#else
constexpr int32_t kOwnMachine = 62;
#endif

bool ReadAt(FILE* f, long offset, void* out, size_t n) {
  return fseek(f, offset, SEEK_SET) == 0 && fread(out, 1, n, f) == n;
}

}  // namespace

void DLL_SetLoader(const NativeLoader* loader) { g_Library.m_pLoader = loader ? loader : &kSystemLoader; }

bool DLL_ResolvePath(const char* name, char* out, int32_t size) {
  Copy(out, size, "");
  if (!IsPlainFileName(name)) return false;
  const std::string platformName = PlatformName(name);
  if (LoadSave_BundleFileExists(platformName.c_str())) {
    LoadSave_MapBundlePath(out, size, platformName.c_str());
    return out[0] != '\0';
  }
  Copy(out, size, platformName);
  return true;
}

bool DLL_InGameFolder(const char* name) {
  if (!IsPlainFileName(name)) return false;
  if (LoadSave_BundleFileExists(PlatformName(name).c_str())) return true;
  for (const std::string& variant : NameVariants(name))
    if (LoadSave_BundleFileExists(variant.c_str())) return true;
  return false;
}

void* DLL_Load(const char* name, char* path, int32_t size) {
  Copy(path, size, "");
  if (g_fWallpaper) {
    g_pOutputConsole->Output("Unable to load DLL %s in Live Wallpaper\n", name ? name : "");
    return nullptr;
  }
  char resolved[kPathSize];
  if (!DLL_ResolvePath(name, resolved, sizeof resolved)) {
    g_pOutputConsole->Output("Unable to load DLL \"%s\": a library is named by a plain file name\n", name ? name : "");
    return nullptr;
  }
  Copy(path, size, resolved);
  void* module = LoadWithNameVariants(name, resolved);
  if (module) return module;
  // A file of the game's folder that does not load has a bad format; a
  // name left to the library path was not found.
  const bool inGameFolder = strchr(resolved, '/') != nullptr;
  const int32_t code = inGameFolder ? 193 : 126;
  std::string text = WithoutLineEnds(Loader().LastError ? Loader().LastError() : "");
  if (g_Library.m_failedPath != resolved) {
    g_Library.m_failedPath = resolved;
    g_Library.m_diagnosis = DLL_InspectFile(resolved);
  }
  const std::string& diagnosis = g_Library.m_diagnosis;
  g_pOutputConsole->Output("dlopen(\"%s\") failed with error code %d (\"%s\")%s%s\n", resolved, code,
                           text.empty() ? "?" : text.c_str(), diagnosis.empty() ? "" : ". ", diagnosis.c_str());
  return nullptr;
}

void* DLL_FindExport(void* module, const char* name, int32_t argumentCount, const int32_t* textFlags,
                     int32_t* nameForm) {
  if (void* entry = Loader().Symbol(module, name)) {
    *nameForm = DLL_NAME_PLAIN;
    return entry;
  }
  int32_t bytes = 0;
  for (int32_t i = 0; i < argumentCount && i < DLL_MAX_ARGUMENTS; ++i) bytes += textFlags && textFlags[i] ? 4 : 8;
  char decorated[kNameSize];
  snprintf(decorated, sizeof decorated, "_%s@%d", name, bytes);
  if (void* entry = Loader().Symbol(module, decorated)) {
    *nameForm = DLL_NAME_DECORATED;
    return entry;
  }
  // A function shaped like a builtin (result, self, other, count,
  // arguments): its name as the game's compiler decorates it, then as this
  // platform's compiler does.
  snprintf(decorated, sizeof decorated, "?%s@@YAXAEAURValue@@PEAVCInstance@@1HPEAU1@@Z", name);
  void* entry = Loader().Symbol(module, decorated);
  if (!entry) {
    snprintf(decorated, sizeof decorated, "_Z%zu%sR6RValueP9CInstanceS2_iPS_", strlen(name), name);
    entry = Loader().Symbol(module, decorated);
  }
  if (entry) *nameForm = DLL_NAME_BUILTIN;
  return entry;
}

int32_t DLL_BindFunction(void* module, const char* path, const char* exportName, int32_t callType,
                         int32_t argumentCount, const int32_t* textFlags, int32_t textResult) {
  if (!module || !exportName) return -1;
  const std::string pathText = path ? path : "";
  DLL_RFunction* record = nullptr;
  int32_t id = -1;
  for (size_t i = 0; i < g_Extensions.m_functions.size(); ++i) {
    DLL_RFunction* f = g_Extensions.m_functions[i].get();
    if (f->m_path == pathText && f->m_exportName == exportName) {
      record = f;
      id = static_cast<int32_t>(i);
      break;
    }
  }
  if (record && !record->m_pModule) {
    // Its library was freed: a new definition binds the export again.
    int32_t form = callType;
    if (void* entry = DLL_FindExport(module, exportName, argumentCount, textFlags, &form)) {
      record->m_pModule = module;
      record->m_pEntry = entry;
      record->m_nameForm = form;
    }
  }
  if (!record) {
    int32_t form = callType;
    void* entry = DLL_FindExport(module, exportName, argumentCount, textFlags, &form);
    if (form != DLL_NAME_BUILTIN) {
      if (argumentCount > DLL_MAX_ARGUMENTS) {
        g_pDebugConsole->Output("ERROR :: Extension function %s has too many parameters (limit 16) - has %d\n",
                                exportName, argumentCount);
        return -1;
      }
      bool anyText = false;
      for (int32_t i = 0; textFlags && i < argumentCount; ++i) anyText = anyText || textFlags[i] != 0;
      if (argumentCount > 4 && anyText) {
        g_pDebugConsole->Output(
            "ERROR :: Extension function %s has more than 4 parameters and they are not all numbers\n", exportName);
        return -1;
      }
    }
    if (!entry) {
      if (!textFlags) return -1;
      std::string types;
      for (int32_t i = 0; i < argumentCount; ++i) types += (i ? ", " : "") + std::to_string(textFlags[i] ? 1 : 0);
      g_pOutputConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [%s].\n", exportName,
                               pathText.c_str(), types.c_str());
      return -1;
    }
    auto made = std::make_unique<DLL_RFunction>();
    made->m_path = pathText;
    made->m_pModule = module;
    made->m_exportName = exportName;
    made->m_pEntry = entry;
    made->m_nameForm = form;
    record = made.get();
    id = static_cast<int32_t>(g_Extensions.m_functions.size());
    g_Extensions.m_functions.push_back(std::move(made));
  }
  record->m_argumentCount = argumentCount < 0 ? 0 : argumentCount;
  for (int32_t i = 0; i < DLL_MAX_ARGUMENTS; ++i)
    record->m_textFlags[i] = textFlags && i < argumentCount ? textFlags[i] : 0;
  record->m_textResult = textResult;
  // A call into the library: withheld with -ext like every other.
  if (strstr(exportName, "RegisterCallbacks") && record->m_pModule && !g_fExtensionCallsOff) {
    typedef void (*TRegister)(void*, void*, void*, void*);
    reinterpret_cast<TRegister>(record->m_pEntry)(reinterpret_cast<void*>(QueueAsyncEventMap),
                                                 reinterpret_cast<void*>(DsMap_CreateWithEntries),
                                                 reinterpret_cast<void*>(DsMap_AddReal),
                                                 reinterpret_cast<void*>(DsMap_AddString));
  }
  return id;
}

int32_t DLL_DefineFunction(const char* name, const char* exportName, int32_t callType, int32_t argumentCount,
                           const int32_t* textFlags, int32_t textResult) {
  char path[kPathSize];
  void* module = DLL_Load(name, path, sizeof path);
  return DLL_BindFunction(module, path, exportName, callType, argumentCount, textFlags, textResult);
}

void DLL_FreeLibrary(const char* name) {
  char path[kPathSize];
  if (!DLL_ResolvePath(name, path, sizeof path)) return;
  bool freed = false;
  for (const auto& f : g_Extensions.m_functions) {
    if (!f->m_pModule || f->m_path != path) continue;
    if (!freed) Loader().Close(f->m_pModule);
    freed = true;
    f->m_pModule = nullptr;
  }
}

void DLL_CallPreGraphicsInit(const char* libraries, const char* exportName, const char* argument) {
  const std::string list = libraries ? libraries : "";
  std::string chosen;
  for (size_t at = 0; at <= list.size() && chosen.empty();) {
    size_t end = list.find('|', at);
    if (end == std::string::npos) end = list.size();
    const std::string piece = list.substr(at, end - at);
    at = end + 1;
    char path[kPathSize];
    // Only the game's own folder: a library is never taken from the save
    // area or the library path here.
    if (!piece.empty() && DLL_ResolvePath(piece.c_str(), path, sizeof path) && strchr(path, '/')) chosen = piece;
  }
  if (chosen.empty()) {
    g_pDebugConsole->Output("Failed to initialized extension, tried files: %s.\n", list.c_str());
    return;
  }
  char path[kPathSize];
  void* module = DLL_Load(chosen.c_str(), path, sizeof path);
  if (!module) return;
  const int32_t textFlags[1] = {1};
  int32_t form = DLL_NAME_PLAIN;
  void* entry = DLL_FindExport(module, exportName, 1, textFlags, &form);
  if (!entry) {
    g_pOutputConsole->Output("Could not find function \"%s\" in \"%s\" with argument types [1].\n", exportName, path);
    return;
  }
  reinterpret_cast<void (*)(const char*)>(entry)(argument ? argument : "");
}

const char* DLL_MachineTypeName(int32_t machine) {
  switch (machine) {
    case 2: return "SPARC";
    case 3: return "x86/I386";
    case 8: return "MIPS";
    case 20: return "POWERPC";
    case 21: return "POWERPC64";
    case 22: return "S390";
    case 40: return "ARM";
    case 43: return "SPARCV9";
    case 50: return "IA64";
    case 62: return "x64/AMD64";
    case 183: return "ARM64";
    case 243: return "RISCV";
    default: return "Unknown";
  }
}

std::string DLL_InspectFile(const char* path) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return "File doesn't exist.";
  if (S_ISDIR(st.st_mode)) return "Path points to a directory, not a file.";
  FILE* f = fopen(path, "rb");
  if (!f) return "Couldn't open the file for inspection.";
  struct Closer {
    FILE* f;
    ~Closer() { fclose(f); }
  } closer{f};
  const long long size = static_cast<long long>(st.st_size);
  if (size == 0) return "The file is empty.";
  if (size <= 64) return "The file is too small to be a valid library.";
  uint8_t magic[4];
  if (!ReadAt(f, 0, magic, 4)) return "Couldn't check the ELF signature for the file.";
  const uint32_t word = magic[0] | magic[1] << 8 | magic[2] << 16 | static_cast<uint32_t>(magic[3]) << 24;
  if (word != 0x464c457fu) {
    char text[160];
    snprintf(text, sizeof text, "The file is not a valid library (expected the ELF signature 0x464c457f, got 0x%08x).",
             word);
    std::string diagnosis = text;
    const uint32_t low = word & 0xffff, high = word >> 16;
    if (low == 0x5a4d) diagnosis += " Looks like a Windows binary (DLL).";
    else if (word == 0xfeedface || word == 0xfeedfacf || word == 0xcefaedfe || word == 0xcffaedfe ||
             word == 0xbebafeca || (low == 0xfeca && high == 0xbeba))
      diagnosis += " Looks like a Mac binary (DyLib).";
    return diagnosis;
  }
  uint8_t machineBytes[2];
  if (!ReadAt(f, 18, machineBytes, 2)) return "Couldn't read the machine type from the file.";
  const int32_t machine = machineBytes[0] | machineBytes[1] << 8;
  if (machine == kOwnMachine) return "";
  const bool known = machine == 3 || machine == 50 || machine == 62 || machine == 183;
  char text[256];
  snprintf(text, sizeof text, "%s mismatch - library is type %d (%s), game is type %d (%s).",
           known ? "Machine type" : "Possible machine type", machine, DLL_MachineTypeName(machine), kOwnMachine,
           DLL_MachineTypeName(kOwnMachine));
  return text;
}

void DLL_FreeAll() {
  std::set<void*> modules;
  for (const auto& f : g_Extensions.m_functions)
    if (f->m_pModule) modules.insert(f->m_pModule);
  for (void* m : modules) Loader().Close(m);
  g_Extensions.m_functions.clear();
  g_Library.m_failedPath.clear();
  g_Library.m_diagnosis.clear();
}
