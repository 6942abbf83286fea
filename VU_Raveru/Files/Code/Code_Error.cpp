#include "VU_Raveru/Files/Code/Code_Error.h"

#include "VU_Raveru/Files/Code/Code_Property.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Debug/Debug_Link.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Object/Event_Context.h"
#include "VU_Raveru/Files/Object/Event_Names.h"
#include "VU_Raveru/Files/Object/Object_Names.h"
#include "VU_Raveru/Files/Room/Room_Names.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Run/Runner_Shutdown.h"
#include "VU_Raveru/Files/Timeline/Timeline_Names.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "platform/win32/ErrorDialog.h"

#define ERROR_SOURCE "VU_Raveru\\Files\\Code\\Code_Error.cpp"

StackTraceRecord* g_pStackTrace = nullptr;
bool g_fErrorsSuppressed = false;
bool g_fErrorOccurred = false;
bool g_fWarningsAsErrors = false;
RValue g_UnhandledExceptionHandler = {{0.0}, 0, VALUE_UNDEFINED};
int32_t g_ExitCode = 0;
RValue g_ErrorLast = {{0.0}, 0, VALUE_UNDEFINED};
bool g_fGameEnding = false;

namespace {
constexpr size_t kMessageSize = 1024;
constexpr size_t kHeadingSize = 32768;
constexpr const char* kExceptionClass = "XevQTXException";

void (*s_reportHook)(const char* message) = nullptr;

void FormatMessage(char* buffer, const char* format, va_list args) {
  if (!format) {
    buffer[0] = '\0';
    return;
  }
  vsnprintf(buffer, kMessageSize, format, args);
}

// "name (line n)", or the name alone when no line is known.
std::string StackEntryText(const StackTraceRecord* record) {
  const char* name = record->m_pName ? record->m_pName : "";
  if (record->m_line < 0) return name;
  char text[kMessageSize];
  snprintf(text, sizeof text, "%s (line %d)", name, record->m_line);
  return text;
}

// The decimal digits that end a name (0 when there are none).
int32_t TrailingNumber(const char* name) {
  const char* end = name + strlen(name);
  const char* p = end;
  while (p > name && isdigit(static_cast<unsigned char>(p[-1]))) --p;
  return p < end ? atoi(p) : 0;
}

bool IsExceptionStruct(const RValue* v) {
  if (RValue_Kind(v) != VALUE_OBJECT || !v->pObj) return false;
  const char* className = v->pObj->m_pClassName;
  return className && strcmp(className, kExceptionClass) == 0;
}

[[noreturn]] void ThrowReportException(const char* message, const char* longMessage, const char* script,
                                       int32_t line, const std::vector<std::string>& stack) {
  // The builder takes engine copies of the stack lines and frees them.
  int32_t count = static_cast<int32_t>(stack.size());
  std::vector<char*> lines(stack.size());
  for (size_t i = 0; i < stack.size(); ++i) {
    lines[i] = static_cast<char*>(MemoryManager::Alloc(stack[i].size() + 1, ERROR_SOURCE, __LINE__, false));
    memcpy(lines[i], stack[i].c_str(), stack[i].size() + 1);
  }
  RValue exception;
  RValue_InitUndefined(&exception);
  exception.flags = 0;
  VM_MakeErrorException(&exception, message, longMessage, script, line, lines.data(), count);
  XevQTXException thrown(&exception);
  RValue_Destroy(&exception);
  throw thrown;
}

// The text of one stacktrace element.
std::string ElementText(const RValue* v) {
  if (RValue_Kind(v) == VALUE_STRING) return RValue_GetStringOrEmpty(v);
  char* text = RValue_ToText(v);
  std::string result = text ? text : "";
  if (text) MemFree(text);
  return result;
}
// The text of a thrown value in the script-object model.
std::string JSText(const RValue* v) {
  RValue text;
  RValue_InitUnset(&text);
  text.flags = 0;
  RValue_ToJSString(&text, v);
  std::string result = RValue_Kind(&text) == VALUE_STRING ? RValue_GetStringOrEmpty(&text) : "";
  RValue_Destroy(&text);
  return result;
}
}  // namespace


void Error_SetReportHook(void (*hook)(const char* message)) { s_reportHook = hook; }

const char* Error_GetLastText() {
  if (RValue_Kind(&g_ErrorLast) != VALUE_STRING) return "";
  return RValue_GetStringOrEmpty(&g_ErrorLast);
}

namespace {
// Formats a report into message; false when reports are suppressed (the
// error flag is set then).
bool FormatReport(char* message, const char* format, va_list args) {
  if (g_fErrorsSuppressed) {
    g_fErrorOccurred = true;
    return false;
  }
  FormatMessage(message, format, args);
  if (s_reportHook) s_reportHook(message);
  return true;
}
}  // namespace

void Error_Report(const char* format, ...) {
  char message[kMessageSize];
  va_list args;
  va_start(args, format);
  const bool deliver = FormatReport(message, format, args);
  va_end(args);
  if (deliver) Error_ShowReport(message, true, false);
}

void Error_ReportText(const char* text) { Error_Report("%s", text ? text : ""); }

void Error_ReportNoThrow(const char* format, ...) {
  char message[kMessageSize];
  va_list args;
  va_start(args, format);
  const bool deliver = FormatReport(message, format, args);
  va_end(args);
  if (deliver) Error_ShowReport(message, true, true);
}

void Error_ReportFatal(VMExec* context, const char* format, ...) {
  g_fErrorOccurred = true;
  if (g_fErrorsSuppressed) {
    // Ends the running interpreted code.
    if (context) context->m_position = context->m_codeSize;
    return;
  }
  char message[kMessageSize];
  va_list args;
  va_start(args, format);
  FormatMessage(message, format, args);
  va_end(args);
  if (s_reportHook) s_reportHook(message);
  Error_ShowReport(message, true, false);
  exit(-1);
}

void Error_ReportWarning(const char* format, ...) {
  const char* name = "<unknown>";
  int32_t line = 0;
  if (g_pStackTrace) {
    name = g_pStackTrace->m_pName ? g_pStackTrace->m_pName : "";
    line = g_pStackTrace->m_line + 1;
  }
  char text[kMessageSize];
  va_list args;
  va_start(args, format);
  FormatMessage(text, format, args);
  va_end(args);
  if (g_fWarningsAsErrors) {
    Error_Report("%s", text);
    return;
  }
  g_pDebugConsole->Output("Warning! - %s(%d) : %s\n", name, line, text);
}

void Error_ShowReport(const char* message, bool abort, bool noThrow) {
  if (!message) message = "";

  // Where interpreted code stands, when it runs.
  VMExec* vm = g_pVMExec;
  VMSourceLocation location = {nullptr, 0, nullptr};
  bool hasDebugInfo = vm && VM_GetSourceLocation(vm, &location);
  int32_t actionNumber = g_CurrentEventAction + 1;
  if (hasDebugInfo && location.m_pSourceName && strncmp(location.m_pSourceName, "qtx_Object", 10) == 0)
    actionNumber = TrailingNumber(location.m_pSourceName);
  int32_t sourceLine = hasDebugInfo ? location.m_line : 0;

  // The script stack, innermost first.
  std::vector<std::string> stack;
  for (const StackTraceRecord* r = g_pStackTrace; r; r = r->m_pPrev) stack.push_back(StackEntryText(r));
  const char* scriptName = "unknown";
  if (g_pStackTrace && g_pStackTrace->m_pName)
    scriptName = g_pStackTrace->m_pName;
  else if (vm && vm->m_pName)
    scriptName = vm->m_pName;

  std::vector<char> heading(kHeadingSize);
  switch (g_CurrentEventType) {
    case EVENT_TYPE_ROOM_CREATION:
      snprintf(heading.data(), kHeadingSize, "%sFATAL ERROR in Room Creation Code for room %s\n\n\n%s\n", "",
               Room_GetName(g_CurrentRoomIndex), message);
      break;
    case EVENT_TYPE_NONE: {
      // Outside any event and any shader compilation the report is the
      // message alone, not a shader heading.
      if (!g_pShaderName || !*g_pShaderName) {
        snprintf(heading.data(), kHeadingSize, "%s\n", message);
        break;
      }
      const char* title = g_fShaderFragmentStage ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                                                 : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
      snprintf(heading.data(), kHeadingSize, "%s%s\n\n\n%s\n", title, g_pShaderName ? g_pShaderName : "",
               message);
      break;
    }
    case EVENT_TYPE_TIMELINE:
      snprintf(heading.data(), kHeadingSize, "%sERROR in action number %d\nat time step%d of time line %s:\n%s", "",
               actionNumber, g_CurrentEventNumber, TimeLine_GetName(g_CurrentEventObject), message);
      break;
    default:
      snprintf(heading.data(), kHeadingSize, "%sERROR in action number %d\nof %s for object %s:\n%s", "",
               actionNumber, Event_GetName(g_CurrentEventType, g_CurrentEventNumber),
               Object_GetName(g_CurrentEventObject), message);
      break;
  }

  TErrStreamConsole report;
  report.Output("%s\n", heading.data());
  if (vm) {
    if (hasDebugInfo)
      report.Output(" at %s (line %d) - %s\n", scriptName, sourceLine,
                    location.m_pLineText ? location.m_pLineText : "");
    else
      report.Output("at %s\n", vm->m_pName ? vm->m_pName : "");
  }

  if (!noThrow && Variable_NamesLoaded() && IsMainThread())
    ThrowReportException(message, report.Text(), scriptName, sourceLine, stack);

  Error_ShowText(report.Text(), abort);
}

void Error_ShowText(const char* text, bool abort) {
  if (g_fGameEnding) return;
  if (!text) text = "";
  if (g_fAbortOnError) abort = true;
  if (!g_fHeadless && g_fShowErrorDialog) {
    if (abort)
      Error_Show(text, false);
    else
      abort = Error_Show(text, true);
  }
  // Keys held while the dialog was up must not stay pressed.
  IO_Clear();

  RValue_Release(&g_ErrorLast);
  RValue_InitUndefined(&g_ErrorLast);
  g_ErrorLast.flags = 0;
  RValue_SetString(&g_ErrorLast, text);
  if (!g_fErrorsSuppressed) g_pOutputConsole->Output("ERROR!!! :: %s\n", text);
  g_fErrorOccurred = true;

  if (abort) {
    g_fGameEnding = true;
    New_Room = ROOM_CHANGE_ABORT;
    AbortGame();
  }
}

char* ErrorDialog_BuildText(const char* text) {
  if (!text) text = "";
  // Every step of the text is limited to this buffer size.
  const size_t limit = 2 * strlen(text) + 256;
  std::string out;
  auto append = [&](const char* s, size_t n) {
    size_t room = limit - 1 - out.size();
    out.append(s, std::min(n, room));
  };
  static const char kRule[] = "\r\n___________________________________________\r\n";
  append(kRule, sizeof kRule - 1);

  std::string line;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      append(line.data(), line.size());
      append("\r\n", 2);
      line.clear();
      // A second line-end character belongs to the same line end.
      if (p[1] == '\r' || p[1] == '\n') ++p;
    } else if (*p == '\t') {
      line.append("       ");
    } else {
      line.push_back(*p);
    }
  }
  append(line.data(), line.size());

  char* result = static_cast<char*>(MemoryManager::Alloc(out.size() + 1, ERROR_SOURCE, __LINE__, false));
  memcpy(result, out.c_str(), out.size() + 1);
  return result;
}

bool Error_Show(const char* text, bool ignoreAllowed) {
  char* dialogText = ErrorDialog_BuildText(text);
  ErrorDialogRecord record = {dialogText, static_cast<uint8_t>(ignoreAllowed ? 1 : 0)};
  bool abort = false;
  if (!Debug_IsConnected()) {
    // The window catches up on its messages before the dialog covers it.
    for (int i = 0; i < 2; ++i) {
      Timer_Sleep(100000, false);
      if (g_VMHost.ProcessMessages) g_VMHost.ProcessMessages();
    }
    abort = ErrorDialog_Show(&record) == ERRORDIALOG_ABORT;
  } else {
    Debug_PauseLoop(record.m_pText);
  }
  MemoryManager::Free(dialogText);
  return abort;
}

void Error_UnhandledException(const RValue* thrown) {
  int32_t exitCode = 1;
  if (FunctionValue_IsCallable(&g_UnhandledExceptionHandler)) {
    RValue result;
    RValue_InitUndefined(&result);
    result.flags = 0;
    RValue argument;
    RValue_CopyConstruct(&argument, thrown);
    try {
      CInstance* global = reinterpret_cast<CInstance*>(g_pGlobalObject);
      RValue* arguments[1] = {&argument};
      FunctionValue_Call(global, global, &result, 1, &g_UnhandledExceptionHandler, arguments);
      g_fErrorsSuppressed = true;
      exitCode = RValue_ToInt32(&result);
    } catch (...) {
      // A handler that throws decides nothing: the game ends with the
      // default code.
      g_fErrorsSuppressed = true;
    }
    RValue_Destroy(&argument);
    RValue_Destroy(&result);
  } else {
    TErrStreamConsole report;
    if (IsExceptionStruct(thrown)) {
      char rule[93];
      memset(rule, '#', 92);
      rule[92] = '\0';
      XevObjectBase* obj = thrown->pObj;
      RValue* longMessage = obj->FindMember("longMessage");
      report.Output("%s\n", rule);
      report.Output("%s", longMessage ? ElementText(longMessage).c_str() : "");
      report.Output("%s\n", rule);
      RValue* stack = obj->FindMember("stacktrace");
      if (stack && RValue_Kind(stack) == VALUE_ARRAY && stack->pArr) {
        RefArray* entries = stack->pArr;
        for (int32_t i = 0; i < RefArray_GetLength(entries); ++i)
          report.Output("%s\n", ElementText(&entries->m_pItems[i]).c_str());
      }
    } else {
      report.Output("%s\n", JSText(thrown).c_str());
    }
    Error_ShowText(report.Text(), true);
  }

  g_ExitCode = exitCode;
  try {
    Runner_Shutdown();
  } catch (...) {
    // The stored exit code still ends the process.
  }
  exit(exitCode);
}
