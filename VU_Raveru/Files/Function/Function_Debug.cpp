#include "VU_Raveru/Files/Function/Function_Debug.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Buffer/Buffer_Table.h"
#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Object/Object_Table.h"
#include "VU_Raveru/Files/Path/Path_Main.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Timeline/TimeSource.h"
#include "VU_Raveru/Files/Timeline/Timeline.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

DebugOverlaySettings g_DebugOverlaySettings;
bool g_fBreakOnError = false;

namespace {

void AddEventMarker(const char* text) {
  if (g_RunHooks.AddEventMarker) g_RunHooks.AddEventMarker(1, text);
}

// Argument i is present and not undefined.
bool Given(int argc, RValue* args, int i) { return i < argc && RValue_Kind(&args[i]) != VALUE_UNDEFINED; }

}  // namespace

void String_FormatPlaceholders(RValue* result, const char* format, int32_t count, const char* const* texts,
                               bool escapes) {
  if (count <= 0) {
    RValue_SetString(result, format);
    return;
  }
  const size_t length = strlen(format);
  std::string out;
  size_t copied = 0, pos = 0;
  char placeholder[16];
  while (pos < length) {
    bool matched = false;
    for (int32_t j = 0; j < count && !matched; ++j) {
      int n = snprintf(placeholder, sizeof placeholder, "{%d}", j);
      if (strncmp(format + pos, placeholder, static_cast<size_t>(n)) != 0) continue;
      out.append(format + copied, pos - copied);
      out += texts[j] ? texts[j] : "";
      pos += static_cast<size_t>(n);
      copied = pos;
      matched = true;
    }
    if (!matched && escapes && pos + 1 < length &&
        ((format[pos] == '{' && format[pos + 1] == '{') || (format[pos] == '}' && format[pos + 1] == '}'))) {
      out.append(format + copied, pos - copied);
      out += format[pos];
      pos += 2;
      copied = pos;
      matched = true;
    }
    if (!matched) ++pos;
    while (pos < length && format[pos] != '{' && format[pos] != '}') ++pos;
  }
  out.append(format + copied, length - copied);
  RValue_SetStringN(result, out.data(), static_cast<int32_t>(out.size()));
}

void DebugMessage_Output(const RValue* value) {
  char* owned = nullptr;
  const char* text;
  if (RValue_Kind(value) == VALUE_STRING) {
    text = RValue_GetStringOrEmpty(value);
  } else {
    owned = RValue_ToText(value);
    text = owned ? owned : "";
  }
  const size_t length = strlen(text);
  if (length <= 1024) {
    g_pOutputConsole->Output("%s\n", text);
  } else {
    const size_t pieces = (length - 1) / 1023;
    std::string piece;
    for (size_t i = 0; i < pieces; ++i) {
      piece.assign(text + i * 1023, 1023);
      g_pOutputConsole->Output("%s", piece.c_str());
    }
    g_pOutputConsole->Output("%s\n", text + pieces * 1023);
  }
  AddEventMarker(text);
  if (owned) MemFree(owned);
}

namespace {

BUILTIN(F_ShowDebugMessage) {
  (void)self;
  (void)other;
  (void)result;
  if (argc < 1) return;
  if (RValue_Kind(&args[0]) == VALUE_STRING && argc > 1) {
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) texts.emplace_back(BuiltinArg_GetString(args, i));
    std::vector<const char*> pointers;
    for (const std::string& t : texts) pointers.push_back(t.c_str());
    RValue formatted;
    RValue_InitUndefined(&formatted);
    String_FormatPlaceholders(&formatted, RValue_GetStringOrEmpty(&args[0]), argc - 1, pointers.data(), false);
    DebugMessage_Output(&formatted);
    RValue_Destroy(&formatted);
    return;
  }
  DebugMessage_Output(&args[0]);
}

BUILTIN(F_ShowDebugMessageExt) {
  (void)self;
  (void)other;
  (void)result;
  (void)argc;
  if (RValue_Kind(&args[0]) != VALUE_STRING) {
    Error_Report("show_debug_message_ext :: argument 0 is not a string");
    return;
  }
  if (RValue_Kind(&args[1]) != VALUE_ARRAY) {
    Error_Report("show_debug_message_ext :: argument 1 is not an array");
    return;
  }
  RefArray* array = args[1].pArr;
  const int32_t count = array ? array->m_length : 0;
  std::vector<std::string> texts;
  for (int32_t i = 0; i < count; ++i) texts.emplace_back(BuiltinArg_GetString(array->m_pItems, i));
  std::vector<const char*> pointers;
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  RValue formatted;
  RValue_InitUndefined(&formatted);
  String_FormatPlaceholders(&formatted, RValue_GetStringOrEmpty(&args[0]), count, pointers.data(), false);
  DebugMessage_Output(&formatted);
  RValue_Destroy(&formatted);
}

BUILTIN(F_ShowDebugOverlay) {
  (void)self;
  (void)other;
  (void)result;
  DebugOverlaySettings& s = g_DebugOverlaySettings;
  if (argc >= 1) {
    if (BuiltinArg_GetBool(args, 0)) {
      g_DebugOverlayMask |= DEBUG_OVERLAY_SHOWN | DEBUG_OVERLAY_MAIN;
      s.m_collapse |= DEBUG_OVERLAY_SHOWN | DEBUG_OVERLAY_MAIN;
    } else {
      g_DebugOverlayMask &= ~DEBUG_OVERLAY_SHOWN;
    }
  }
  if (Given(argc, args, 1)) {
    if (BuiltinArg_GetBool(args, 1))
      s.m_collapse |= DEBUG_OVERLAY_SHOWN | DEBUG_OVERLAY_MAIN;
    else
      s.m_collapse &= ~DEBUG_OVERLAY_MAIN;
  }
  if (Given(argc, args, 2)) {
    double scale = BuiltinArg_GetReal(args, 2);
    s.m_scale = static_cast<float>(scale < 0.5 ? 0.5 : scale >= 4.0 ? 4.0 : scale);
  }
  if (Given(argc, args, 3)) {
    double alpha = BuiltinArg_GetReal(args, 3);
    s.m_alpha = static_cast<float>(alpha < 0.0 ? 0.0 : alpha >= 1.0 ? 1.0 : alpha);
  }
  s.m_gamepad = true;
  if (Given(argc, args, 4)) s.m_gamepad = BuiltinArg_GetBool(args, 4);
  s.m_gamepadIndex = -1;
  if (Given(argc, args, 5)) s.m_gamepadIndex = BuiltinArg_GetInt32(args, 5);
}

BUILTIN(F_IsDebugOverlayOpen) {
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
  RValue_AssignBool(result, (g_DebugOverlayMask & DEBUG_OVERLAY_SHOWN) != 0);
}

BUILTIN(F_ShowDebugLog) {
  (void)self;
  (void)other;
  (void)argc;
  (void)result;
  if (BuiltinArg_GetBool(args, 0))
    g_DebugOverlayMask |= DEBUG_OVERLAY_SHOWN | DEBUG_OVERLAY_LOG;
  else
    g_DebugOverlayMask &= ~(DEBUG_OVERLAY_SHOWN | DEBUG_OVERLAY_LOG);
}

BUILTIN(F_WindowPostMessage) {
  (void)result;
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

// --- debug_event ---------------------------------------------------------------

void AddUsage(void* user, const char* name, int64_t value) {
  RValue v;
  RValue_InitInt64(&v, value);
  static_cast<XevObjectBase*>(user)->AddMember(name, &v);
}

void AddReal(XevObjectBase* obj, const char* name, double value) { obj->AddMemberReal(name, value); }

// One table line of the resource report.
void ReportTable(XevObjectBase* obj, bool quiet, const char* line, const char* count, const char* maxIndex,
                 const char* size, int32_t n, int32_t max, int32_t allocated) {
  AddReal(obj, count, n);
  AddReal(obj, maxIndex, max);
  AddReal(obj, size, allocated);
  if (!quiet) g_pDebugConsole->Output(line, n, max, allocated);
}

void ResourceCounts(XevObjectBase* obj, bool quiet) {
  if (!quiet) g_pDebugConsole->Output("Resource Counts\n");
  int32_t max, size, n;
  n = DsList_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Lists: %d (Max Index %d Allocated Size %d)\n", "listCount", "listMaxIndex",
              "listArrayAllocatedSize", n, max, size);
  n = DsMap_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Maps: %d (Max Index %d Allocated Size %d)\n", "mapCount", "mapMaxIndex",
              "mapArrayAllocatedSize", n, max, size);
  n = DsQueue_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Queues: %d (Max Index %d Allocated Size %d)\n", "queueCount", "queueMaxIndex",
              "queueArrayAllocatedSize", n, max, size);
  n = DsGrid_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Grids: %d (Max Index %d Allocated Size %d)\n", "gridCount", "gridMaxIndex",
              "gridArrayAllocatedSize", n, max, size);
  n = DsPriority_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Priority: %d (Max Index %d Allocated Size %d)\n", "priorityCount",
              "priorityMaxIndex", "priorityArrayAllocatedSize", n, max, size);
  n = DsStack_CountUsed(&max, &size);
  ReportTable(obj, quiet, "DS Stacks: %d (Max Index %d Allocated Size %d)\n", "stackCount", "stackMaxIndex",
              "stackArrayAllocatedSize", n, max, size);
  // Tables of subsystems not present in this build report empty.
  ReportTable(obj, quiet, "MPGrids : %d (Max Index %d Allocated Size %d)\n", "mpGridCount", "mpGridMaxIndex",
              "mpGridArrayAllocatedSize", 0, -1, 0);
  n = Buffer_GetStats(&max, &size);
  ReportTable(obj, quiet, "Buffers : %d (Max Index %d Allocated Size %d)\n", "bufferCount", "bufferMaxIndex",
              "bufferArrayAllocatedSize", n, max, size);
  ReportTable(obj, quiet, "VertexBuffers : %d (Max Index %d Allocated Size %d)\n", "vertexBufferCount",
              "vertexBufferMaxIndex", "vertexBufferArrayAllocatedSize", 0, -1, 0);
  AddReal(obj, "surfaceCount", 0);
  ReportTable(obj, quiet, "Audio Emitters : %d (Max Index %d Allocated Size %d)\n", "audioEmitterCount",
              "audioEmitterMaxIndex", "audioEmitterArrayAllocatedSize", 0, -1, 0);
  ReportTable(obj, quiet, "Particle Systems : %d (Max Index %d Allocated Size %d)\n", "partSystemCount",
              "partSystemMaxIndex", "partSystemArrayAllocatedSize", 0, -1, 0);
  AddReal(obj, "partEmitterCount", 0);
  ReportTable(obj, quiet, "Particle Types : %d (Max Index %d Allocated Size %d)\n", "partTypeCount",
              "partTypeMaxIndex", "partTypeArrayAllocatedSize", 0, -1, 0);
  const int32_t timeSources = TimeSource_Count();
  const int32_t paths = Path_GetCount();
  const int32_t rooms = Room_GetCount();
  const int32_t timelines = TimeLine_GetCount();
  AddReal(obj, "timeSourceCount", timeSources);
  AddReal(obj, "spriteCount", 0);
  AddReal(obj, "pathCount", paths);
  AddReal(obj, "fontCount", 0);
  AddReal(obj, "roomCount", rooms);
  AddReal(obj, "timelineCount", timelines);
  if (!quiet) {
    g_pDebugConsole->Output("Surfaces: %d\n", 0);
    g_pDebugConsole->Output("Particle Emitters: %d\n", 0);
    g_pDebugConsole->Output("Time Sources: %d\n", timeSources);
    g_pDebugConsole->Output("Sprites: %d\n", 0);
    g_pDebugConsole->Output("Paths: %d\n", paths);
    g_pDebugConsole->Output("Fonts: %d\n", 0);
    g_pDebugConsole->Output("Rooms: %d\n", rooms);
    g_pDebugConsole->Output("Timelines: %d\n", timelines);
  }
  if (g_pCurrentRoom) {
    int32_t count = 0;
    for (CInstance* i = RoomList_First(); i; i = i->m_pNext) ++count;
    AddReal(obj, "instanceCount", count);
    if (!quiet) g_pDebugConsole->Output("Instances: %d\n", count);
  }
}

void DumpInstances() {
  if (g_pCurrentRoom == nullptr) return;
  int32_t n = 0;
  for (CInstance* i = RoomList_First(); i; i = i->m_pNext, ++n) {
    if (i->m_pObject)
      g_pDebugConsole->Output("Instance %d of type %s\n", n, i->m_pObject->m_pName ? i->m_pObject->m_pName : "");
    else
      g_pDebugConsole->Output("Instance %d of unknown type \n", n);
  }
}

// Private bytes of the process; -1 when unknown.
int64_t ProcessPrivateBytes() {
  FILE* f = fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  int64_t kb = -1;
  while (fgets(line, sizeof line, f)) {
    long long v;
    if (sscanf(line, "RssAnon: %lld kB", &v) == 1) {
      kb = v;
      break;
    }
  }
  fclose(f);
  return kb < 0 ? -1 : kb * 1024;
}

bool Prefix(const char* text, const char* name, size_t n) { return strncmp(text, name, n) == 0 && strlen(text) >= n; }

BUILTIN(F_DebugEvent) {
  (void)self;
  (void)other;
  XevObjectBase* obj = RValue_SetNewPlainObject(result, 8);
  if (argc < 1) return;
  const std::string command = BuiltinArg_GetString(args, 0);
  const char* c = command.c_str();
  const bool quiet = argc == 2 && BuiltinArg_GetBool(args, 1);
  if (Prefix(c, "DumpMemory", 6)) {
    MemoryManager::GetUsage(AddUsage, obj, quiet);
  } else if (Prefix(c, "CrashNow", 8)) {
    raise(SIGSEGV);
  } else if (Prefix(c, "gg_callback", 11) || Prefix(c, "glDebug", 7)) {
  } else if (Prefix(c, "VMTraceOn", 9)) {
    g_fVMTrace = true;
  } else if (Prefix(c, "VMTraceOff", 10)) {
    g_fVMTrace = false;
  } else if (Prefix(c, "VMBadRefsIgnore", 15)) {
    g_fVMTolerateBadReferences = true;
  } else if (Prefix(c, "VMBadRefsCrash", 14)) {
    g_fVMTolerateBadReferences = false;
  } else if (Prefix(c, "MultithreadGCOn", 15)) {
    g_GCMultithreaded = true;
  } else if (Prefix(c, "MultithreadGCOff", 15)) {
    g_GCMultithreaded = false;
  } else if (Prefix(c, "OutputDebugOn", 13)) {
    g_fOutputDebugString = true;
  } else if (Prefix(c, "OutputDebugOff", 14)) {
    g_fOutputDebugString = false;
  } else if (Prefix(c, "BreakOnError", 12)) {
    g_fBreakOnError = true;
  } else if (Prefix(c, "ErrorOnWarning", 12)) {
    g_fWarningsAsErrors = true;
  } else if (Prefix(c, "ResourceCounts", 14)) {
    ResourceCounts(obj, quiet);
  } else if (Prefix(c, "DumpInstances", 10)) {
    DumpInstances();
  } else if (Prefix(c, "GetUsedMem", 10)) {
    int64_t bytes = ProcessPrivateBytes();
    RValue v;
    if (bytes < 0)
      RValue_InitReal(&v, -1.0);
    else
      RValue_InitInt64(&v, bytes);
    obj->AddMember("usedMem", &v);
  }
  AddEventMarker(c);
}

}  // namespace

void Debug_AddBuiltins() {
  Function_Add("debug_get_callstack", F_DebugGetCallstack, -1);
  Function_Add("window_post_message", F_WindowPostMessage, 1);
  Function_Add("show_debug_message", F_ShowDebugMessage, -1);
  Function_Add("show_debug_message_ext", F_ShowDebugMessageExt, 2);
  Function_Add("show_debug_overlay", F_ShowDebugOverlay, -1);
  Function_Add("is_debug_overlay_open", F_IsDebugOverlayOpen, 0);
  Function_Add("show_debug_log", F_ShowDebugLog, 1);
  Function_Add("debug_event", F_DebugEvent, -1);
}
