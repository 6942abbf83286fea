#include "VU_Raveru/Files/Function/Function_Table.h"

#include <string>
#include <unordered_map>

#include "VU_Raveru/Files/Background/Tileset.h"
#include "VU_Raveru/Files/Buffer/Buffer_Builtins.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/Code_Script.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Extension/Extension_Builtins.h"
#include "VU_Raveru/Files/Extension/Extension_Functions.h"
#include "VU_Raveru/Files/Function/Function_DS_Builtins.h"
#include "VU_Raveru/Files/Function/Function_Date.h"
#include "VU_Raveru/Files/Function/Function_Debug.h"
#include "VU_Raveru/Files/Function/Function_Digest.h"
#include "VU_Raveru/Files/Function/Function_Event.h"
#include "VU_Raveru/Files/Function/Function_File.h"
#include "VU_Raveru/Files/Function/Function_Gamepad.h"
#include "VU_Raveru/Files/Function/Function_Ignored.h"
#include "VU_Raveru/Files/Function/Function_Language.h"
#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/Function/Function_OS.h"
#include "VU_Raveru/Files/Function/Function_Platform.h"
#include "VU_Raveru/Files/Function/Function_Resource.h"
#include "VU_Raveru/Files/Function/Function_Stubs.h"
#include "VU_Raveru/Files/Function/Function_Url.h"
#include "VU_Raveru/Files/Function/Function_Variable.h"
#include "VU_Raveru/Files/Function/Function_Video.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/Run/Run_Builtins.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Platform/MemoryManager.h"

BuiltinFunctionEntry* g_pBuiltinFunctions = nullptr;
int32_t g_BuiltinFunctionCount = 0;
int32_t g_BuiltinFunctionCapacity = 0;

namespace {

constexpr int32_t kGrowRows = 500;

// Name (own copy) to row index.
std::unordered_map<std::string, int32_t>& NameIndex() {
  static std::unordered_map<std::string, int32_t> index;
  return index;
}

// One family of builtins and its registrars, in registration order. Each
// subsystem that implements a family lists its registrar here.
struct FunctionFamily {
  const char* m_pAnnouncement;
  TFunctionRegistrar m_registrars[12];
};

const FunctionFamily kFamilies[] = {
    {"Game..", {Object_AddBuiltins, InstanceMotionRoom_AddBuiltins}},  // the object runtime's internal builtins and exceptions
    {"Math..", {Language_AddBuiltins}},
    {"Graphic..", {Tileset_AddBuiltins}},
    {"File..", {FileFunctions_Register}},
    {"Resource..", {Resource_AddBuiltins}},
    {"Interaction..", {Interaction_RegisterFunctions}},
    {"3D..", {}},
    {"Particle..", {}},
    {"Misc..", {GC_RegisterFunctions, VM_AddDebugBuiltins, Debug_AddBuiltins, Event_AddBuiltins, Alarm_AddBuiltins, Variable_AddBuiltins, Date_AddBuiltins, GameSpeed_AddBuiltins}},
    {"Time..", {Time_InitFunctions}},
    {"DS..", {DataStructures_RegisterFunctions}},
    {"Sound..", {}},
    {"Physics..", {}},
    {"Gamepad..", {Gamepad_InitFunctions}},
    {"Buffers..", {Buffer_RegisterFunctions}},
    {"Networking..", {Extension_AddBuiltins}},
    {"Shaders..", {}},
    {"Plimsa..", {Digest_AddBuiltins, GUI_RegisterFunctions, Url_AddBuiltins, Video_AddBuiltins, Ignored_AddBuiltins, Platform_RegisterUnsupported, OS_AddBuiltins, Misc_AddBuiltins}},
    {"Multiplayer..", {}},
};

}  // namespace

void Function_Add(const char* name, TRoutine function, int32_t argumentCount, bool flag) {
  (void)flag;
  if (g_BuiltinFunctionCount >= g_BuiltinFunctionCapacity) {
    g_BuiltinFunctionCapacity += kGrowRows;
    MemoryManager_Resize(g_pBuiltinFunctions,
                         static_cast<size_t>(g_BuiltinFunctionCapacity) * sizeof(BuiltinFunctionEntry),
                         "VU_Raveru\\Files\\Code\\Code_Function", 60);
  }
  BuiltinFunctionEntry& row = g_pBuiltinFunctions[g_BuiltinFunctionCount];
  row.m_pName = name;
  row.m_pFunction = function;
  row.m_argumentCount = argumentCount;
  ++g_BuiltinFunctionCount;

  const char* key = name ? name : "";
  auto& index = NameIndex();
  auto found = index.find(key);
  if (found != index.end()) {
    Error_Report("Function_Add being called twice for the same function name %s", key);
    found->second = g_BuiltinFunctionCount - 1;
  } else {
    index.emplace(key, g_BuiltinFunctionCount - 1);
  }
}

int32_t Function_FindBuiltin(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  auto& index = NameIndex();
  auto found = index.find(name);
  return found != index.end() ? found->second : -1;
}

bool Function_Find(const char* name, int32_t* index) {
  *index = -1;
  if (name == nullptr || *name == '\0') return false;
  int32_t script = Script_Find(name);
  if (script >= 0) {
    *index = FUNCTION_INDEX_SCRIPT + script;
    return true;
  }
  int32_t extension = Extension_FindFunction(name);
  if (extension >= 0) {
    *index = FUNCTION_INDEX_EXTENSION + extension;
    return true;
  }
  *index = Function_FindBuiltin(name);
  return *index >= 0;
}

void Function_GetInfo(int32_t index, const char** name, TRoutine* function, int32_t* argumentCount) {
  if (index < 0 || index >= g_BuiltinFunctionCount) return;
  const BuiltinFunctionEntry& row = g_pBuiltinFunctions[index];
  // Outputs a caller does not want may be null.
  if (name) *name = row.m_pName;
  if (function) *function = row.m_pFunction;
  if (argumentCount) *argumentCount = row.m_argumentCount;
}

void Function_Replace(const char* name, TRoutine function) {
  int32_t row = Function_FindBuiltin(name);
  if (row >= 0 && row < g_BuiltinFunctionCount) g_pBuiltinFunctions[row].m_pFunction = function;
}

void Function_Free() {
  MemoryManager::Free(g_pBuiltinFunctions);
  g_pBuiltinFunctions = nullptr;
  g_BuiltinFunctionCount = 0;
  g_BuiltinFunctionCapacity = 0;
  // Rows are gone: names must not resolve to them any more.
  NameIndex().clear();
}

void InitQTXFunctions() {
  for (const FunctionFamily& family : kFamilies) {
    g_pDebugConsole->Output("%s", family.m_pAnnouncement);
    for (TFunctionRegistrar registrar : family.m_registrars)
      if (registrar) registrar();
  }
  // Last: the builtins no family provides yet.
  Stubs_AddBuiltins();
  g_pDebugConsole->Output("%s", "Fini\n");
}
