#include "VU_Raveru/Files/Extension/Extension_Packages.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Extension/Extension_Interface.h"
#include "VU_Raveru/Files/Extension/Extension_Library.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Support/Base64.h"
#include "VU_Raveru/Platform/ByteRead.h"

namespace {

constexpr char kEngineOrigin[] = "PlimsaGames";
constexpr int32_t kPathSize = 1024;

// A view of the data file that answers only inside it.
struct FileBytes {
  const uint8_t* m_pStart;
  size_t m_size;
  bool Has(uint64_t offset, uint64_t n) const { return offset != 0 && ByteRangeFits(m_size, offset, n); }
  uint32_t U32(uint64_t offset) const { return ReadU32(m_pStart + offset); }
  std::string Text(uint64_t offset) const {
    const char* t = FileTextAt(m_pStart, m_size, offset);
    return t ? t : "";
  }
};

size_t FileSizeFor(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  if (fileStart == g_GameCode.m_pFileStart && g_GameCode.m_fileSize != 0) return g_GameCode.m_fileSize;
  return static_cast<size_t>(chunk - fileStart) + size;
}

// A counted list of record offsets at offset: false when it does not fit.
bool ReadList(const FileBytes& file, uint32_t offset, std::vector<uint32_t>* out) {
  if (!file.Has(offset, 4)) return false;
  const uint32_t count = file.U32(offset);
  if (!file.Has(offset, 4 + 4ull * count)) return false;
  out->clear();
  for (uint32_t i = 0; i < count; ++i) out->push_back(file.U32(offset + 4 + 4ull * i));
  return true;
}

bool ReadFunction(const FileBytes& file, uint32_t at, CExtensionFunction* f) {
  if (!file.Has(at, 24)) return false;
  f->m_name = file.Text(file.U32(at));
  f->m_id = static_cast<int32_t>(file.U32(at + 4));
  f->m_kind = static_cast<int32_t>(file.U32(at + 8));
  f->m_resultType = static_cast<int32_t>(file.U32(at + 12));
  f->m_externalName = file.Text(file.U32(at + 16));
  const uint32_t count = file.U32(at + 20);
  f->m_argumentCount = static_cast<int32_t>(count);
  const uint32_t kept = count < DLL_MAX_ARGUMENTS ? count : DLL_MAX_ARGUMENTS;
  if (!file.Has(at, 24 + 4ull * kept)) return false;
  for (uint32_t i = 0; i < kept; ++i) f->m_argumentTypes[i] = static_cast<int32_t>(file.U32(at + 24 + 4ull * i));
  return f->m_id >= 0;
}

bool ReadFile(const FileBytes& file, uint32_t at, CExtensionFile* ef) {
  if (!file.Has(at, 20)) return false;
  ef->m_fileName = file.Text(file.U32(at));
  ef->m_finalName = file.Text(file.U32(at + 4));
  ef->m_initName = file.Text(file.U32(at + 8));
  ef->m_kind = static_cast<int32_t>(file.U32(at + 12));
  const uint32_t count = file.U32(at + 16);
  if (!file.Has(at, 20 + 4ull * count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    auto f = std::make_unique<CExtensionFunction>();
    if (!ReadFunction(file, file.U32(at + 20 + 4ull * i), f.get())) return false;
    ef->m_functions.push_back(std::move(f));
  }
  return true;
}

bool ReadPackage(const FileBytes& file, uint32_t at, CExtensionPackage* p) {
  if (!file.Has(at, 24)) return false;
  p->m_origin = file.Text(file.U32(at));
  p->m_name = file.Text(file.U32(at + 4));
  p->m_version = file.Text(file.U32(at + 8));
  p->m_fourth = file.Text(file.U32(at + 12));
  std::vector<uint32_t> offsets;
  if (!ReadList(file, file.U32(at + 16), &offsets)) return false;
  for (uint32_t offset : offsets) {
    if (offset == 0) {
      p->m_files.emplace_back();
      continue;
    }
    auto ef = std::make_unique<CExtensionFile>();
    if (!ReadFile(file, offset, ef.get())) return false;
    p->m_files.push_back(std::move(ef));
  }
  if (!ReadList(file, file.U32(at + 20), &offsets)) return false;
  for (uint32_t offset : offsets) {
    if (offset == 0) continue;
    if (!file.Has(offset, 12)) return false;
    auto option = std::make_unique<CExtensionOption>();
    option->m_name = file.Text(file.U32(offset));
    option->m_value = file.Text(file.U32(offset + 4));
    option->m_kind = static_cast<int32_t>(file.U32(offset + 8));
    p->m_options.push_back(std::move(option));
  }
  return true;
}

bool OfEngine(const CExtensionPackage& p) { return p.m_origin == kEngineOrigin; }

// A script file rather than a library: no '.', or an extension beginning
// with "qtx".
bool IsScriptFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || name.compare(dot + 1, 3, "qtx") == 0;
}

void HandOverInterface(void* module, const char* path) {
  static const char* const kEntries[] = {
      "?XevExtensionInitialise@@YAXPEBUXevRunnerInterface@@_K@Z",
      "?XevExtensionInitialise@@YA_NPEBUXevRunnerInterface@@_K@Z",
      "?XevExtensionInitialise@@YANPEBUXevRunnerInterface@@_K@Z",
      // The same function as this platform's compiler names it (one name
      // for every result type).
      "_Z22XevExtensionInitialisePK18XevRunnerInterfacem",
  };
  for (const char* name : kEntries) {
    const int32_t id = DLL_BindFunction(module, path, name, 0, 0, nullptr, 0);
    if (id < 0) continue;
    XevRunnerInterface table;
    Extension_FillRunnerInterface(&table);
    typedef void (*TEntry)(const XevRunnerInterface*, uint64_t);
    reinterpret_cast<TEntry>(DLL_GetFunction(id)->m_pEntry)(&table, sizeof table);
    return;
  }
}

// The function of a package by external name or name, or null.
CExtensionFunction* FindInPackage(const CExtensionPackage& p, const std::string& name) {
  for (const auto& file : p.m_files) {
    if (!file) continue;
    for (const auto& f : file->m_functions)
      if (f->m_externalName == name || f->m_name == name) return f.get();
  }
  return nullptr;
}

// Runs the initialisation or finalisation function of every file that
// names one.
bool RunAll(bool initialise) {
  const char* message = initialise ? "Could not locate initialization function %s"
                                   : "Could not locate finalization function %s";
  for (const auto& package : g_Extensions.m_packages) {
    if (!package) continue;
    for (const auto& file : package->m_files) {
      if (!file) continue;
      const std::string& name = initialise ? file->m_initName : file->m_finalName;
      if (name.empty()) continue;
      CInstance* temporary = new CInstance(0.0f, 0.0f, 0, g_InternalObjectIndex, false);
      GC_AddRoot(temporary);
      struct Unroot {
        CInstance* instance;
        ~Unroot() { GC_RemoveRoot(instance); }
      } unroot{temporary};
      const int32_t script = Script_FindByName(name.c_str());
      if (script >= 0) {
        RValue zeros[16];
        for (RValue& z : zeros) RValue_InitReal(&z, 0.0);
        RValue result = RValue_Undefined();
        const bool ran = Script_Run(script < FUNCTION_INDEX_SCRIPT ? script + FUNCTION_INDEX_SCRIPT : script,
                                    temporary, temporary, 16, &result, zeros);
        RValue_Destroy(&result);
        if (!ran) return false;
        continue;
      }
      CExtensionFunction* f = FindInPackage(*package, name);
      if (!f) {
        Error_Report(message, name.c_str());
        return false;
      }
      const int32_t id = f->m_id;
      if (id < static_cast<int32_t>(g_Extensions.m_callKind.size()) && g_Extensions.m_callKind[id] == EXTENSION_CALL_LIBRARY &&
          g_Extensions.m_boundIndex[id] >= 0) {
        RValue result = RValue_Undefined();
        DLL_CallFunction(temporary, temporary, g_Extensions.m_boundIndex[id], 0, nullptr, &result);
        RValue_Destroy(&result);
      }
    }
  }
  return true;
}

const CExtensionPackage* PackageAt(int32_t package) {
  if (package < 0 || package >= static_cast<int32_t>(g_Extensions.m_packages.size())) return nullptr;
  return g_Extensions.m_packages[package].get();
}

// An option's value by its kind, decoded from Base64 on every read.
void OptionValue(const CExtensionOption& option, RValue* result) {
  const std::string& text = option.m_value;
  std::vector<uint8_t> decoded(text.size() * 3 / 4 + 4, 0);
  Base64_DecodeToBuffer(text.c_str(), static_cast<int32_t>(decoded.size()) - 1, decoded.data(), true);
  const char* value = reinterpret_cast<const char*>(decoded.data());
  switch (option.m_kind) {
    case 0: RValue_AssignBool(result, strcmp(value, "True") == 0); break;
    case 1: RValue_AssignReal(result, strtod(value, nullptr)); break;
    case 2: RValue_SetString(result, value); break;
    default: break;
  }
}

const CExtensionOption* FindOption(const CExtensionPackage& p, const char* name) {
  for (const auto& option : p.m_options)
    if (name && option->m_name == name) return option.get();
  return nullptr;
}

bool LoadAndBind(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  const bool read = Extension_LoadChunk(chunk, size, fileStart);
  Extension_BindAll();
  return read;
}

}  // namespace

bool Extension_LoadChunk(const uint8_t* chunk, uint32_t size, const uint8_t* fileStart) {
  Extension_FreePackages();
  if (!chunk || !fileStart || size < 4) return false;
  const FileBytes file{fileStart, FileSizeFor(chunk, size, fileStart)};
  const uint32_t count = ReadU32(chunk);
  if (count > (size - 4) / 4) {
    g_pDebugConsole->Output("Extension chunk does not fit its package count\n");
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = ReadU32(chunk + 4 + 4ull * i);
    if (at == 0) {
      g_Extensions.m_packages.emplace_back();
      continue;
    }
    auto package = std::make_unique<CExtensionPackage>();
    if (!ReadPackage(file, at, package.get())) {
      // What was read so far stays; the rest of the chunk is not trusted.
      g_pDebugConsole->Output("Extension package %u does not fit the data file\n", i);
      return false;
    }
    g_Extensions.m_packages.push_back(std::move(package));
  }
  return true;
}

void Extension_BindAll() {
  int32_t highest = 0;
  for (const auto& package : g_Extensions.m_packages) {
    if (!package || OfEngine(*package)) continue;
    for (const auto& file : package->m_files)
      if (file)
        for (const auto& f : file->m_functions) highest = f->m_id > highest ? f->m_id : highest;
  }
  g_Extensions.m_boundIndex.assign(static_cast<size_t>(highest) + 1, -1);
  g_Extensions.m_callKind.assign(static_cast<size_t>(highest) + 1, -1);
  for (const auto& package : g_Extensions.m_packages) {
    if (!package || OfEngine(*package)) continue;
    for (const auto& file : package->m_files) {
      if (!file || IsScriptFile(file->m_fileName)) continue;
      char path[kPathSize];
      void* module = DLL_Load(file->m_fileName.c_str(), path, sizeof path);
      for (const auto& f : file->m_functions) {
        f->m_pPackage = package.get();
        int32_t textFlags[DLL_MAX_ARGUMENTS + 1] = {};
        for (int32_t i = 0; i < DLL_MAX_ARGUMENTS; ++i) textFlags[i] = f->m_argumentTypes[i] == EXTENSION_TYPE_TEXT;
        const int32_t bound = DLL_BindFunction(module, path, f->m_externalName.c_str(), f->m_kind == 12 ? 0 : 1,
                                               f->m_argumentCount, textFlags, f->m_resultType == EXTENSION_TYPE_TEXT);
        if (f->m_id < 0 || f->m_id > highest) continue;
        g_Extensions.m_boundIndex[f->m_id] = bound;
        g_Extensions.m_callKind[f->m_id] = file->m_kind == 5 ? EXTENSION_CALL_NONE : EXTENSION_CALL_LIBRARY;
      }
      if (module) HandOverInterface(module, path);
    }
  }
}

bool Extension_Initialize() { return RunAll(true); }
bool Extension_Finalize() { return RunAll(false); }

void Extension_GetVersion(int32_t package, RValue* result) {
  if (const CExtensionPackage* p = PackageAt(package)) RValue_SetString(result, p->m_version.c_str());
}

void Extension_GetOptionCount(int32_t package, RValue* result) {
  if (const CExtensionPackage* p = PackageAt(package)) RValue_AssignReal(result, static_cast<double>(p->m_options.size()));
}

void Extension_GetOptionNames(int32_t package, RValue* result) {
  const CExtensionPackage* p = PackageAt(package);
  if (!p) return;
  RValue_MakeArray(result, static_cast<int32_t>(p->m_options.size()));
  for (size_t i = 0; i < p->m_options.size(); ++i)
    RValue_SetString(RValue_ArrayElementForWrite(result, static_cast<int32_t>(i)), p->m_options[i]->m_name.c_str());
}

void Extension_GetOptions(int32_t package, RValue* result) {
  const CExtensionPackage* p = PackageAt(package);
  if (!p) return;
  XevObjectBase* object = RValue_SetNewPlainObject(result);
  for (const auto& option : p->m_options) {
    RValue value = RValue_Undefined();
    // Two options of one name: the first one's value.
    OptionValue(*FindOption(*p, option->m_name.c_str()), &value);
    object->AddMember(option->m_name.c_str(), &value);
    RValue_Destroy(&value);
  }
}

void Extension_GetOptionValue(int32_t package, const char* option, RValue* result) {
  const CExtensionPackage* p = PackageAt(package);
  if (!p) return;
  if (const CExtensionOption* o = FindOption(*p, option)) OptionValue(*o, result);
}

void Extension_RegisterChunk() { GameData_RegisterChunkLoader("EXTN", LoadAndBind); }

void Extension_InstallHooks() {
  g_RunHooks.ExtensionInitialize = Extension_Initialize;
  g_RunHooks.ExtensionFinalize = Extension_Finalize;
  g_pPreGraphicsCall = DLL_CallPreGraphicsInit;
}
