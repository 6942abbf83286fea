// Runtime errors, warnings and the script stack.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

// One record per running compiled function, newest first.
struct StackTraceRecord {
  StackTraceRecord* m_pPrev;
  const char* m_pName;
  int32_t m_line;  // negative: no line known
};
extern StackTraceRecord* g_pStackTrace;

inline StackTraceRecord* StackTrace_Push(StackTraceRecord* record, const char* name, int32_t line) {
  record->m_pName = name;
  record->m_line = line;
  record->m_pPrev = g_pStackTrace;
  g_pStackTrace = record;
  return record;
}
inline void StackTrace_Pop(StackTraceRecord* record) { g_pStackTrace = record->m_pPrev; }

extern bool g_fErrorsSuppressed;
extern bool g_fErrorOccurred;
extern bool g_fWarningsAsErrors;
// The callable installed by exception_unhandled_handler (or not callable).
extern RValue g_UnhandledExceptionHandler;
extern int32_t g_ExitCode;

struct VMExec;

void Error_Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error_ReportText(const char* text);
// The same report, never thrown: for paths that cannot unwind (a signal
// handler, a destructor) and end the game themselves.
void Error_ReportNoThrow(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Error_ReportFatal(VMExec* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Error_ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Console_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void Error_UnhandledException(const RValue* thrown);

// Last error text (builtin variable error_last); undefined until a report.
extern RValue g_ErrorLast;
// Set once a fatal report has been delivered; later reports do nothing.
extern bool g_fGameEnding;
// The last error text, or an empty string.
const char* Error_GetLastText();

// Builds a runtime error report and throws it as a script exception or
// delivers it (a null message counts as empty).
void Error_ShowReport(const char* message, bool abort, bool noThrow);
// Delivers a finished text: dialog, console, last error, game end.
void Error_ShowText(const char* text, bool abort);
// The error display: the dialog (or, with a debugger connected, the
// debugger); true when the user chose to abort.
bool Error_Show(const char* text, bool ignoreAllowed);
// The dialog's text for an error text (free with MemoryManager::Free).
char* ErrorDialog_BuildText(const char* text);

// Test hook: receives every message formatted by Error_Report and
// Error_ReportFatal before it is shown; null removes it.
void Error_SetReportHook(void (*hook)(const char* message));

// Prologue and epilogue of a compiled game function: saves the current
// self, pushes the stack-trace record and sets self; on every exit
// (return or unwinding) pops the record and restores self.
class ScriptFrame {
 public:
  ScriptFrame(const char* name, int32_t line, XevObjectBase* self) {
    CurrentSelf_Save(&m_pSavedSelf);
    StackTrace_Push(&m_record, name, line);
    g_pCurrentSelf = self;
  }
  ~ScriptFrame() {
    StackTrace_Pop(&m_record);
    CurrentSelf_Restore(&m_pSavedSelf);
  }
  ScriptFrame(const ScriptFrame&) = delete;
  ScriptFrame& operator=(const ScriptFrame&) = delete;

  // Before each statement.
  void SetLine(int32_t line) { m_record.m_line = line; }

  StackTraceRecord m_record;
  XevObjectBase* m_pSavedSelf;
};
