// Crash handling stand-ins: fatal signals instead of structured exceptions,
// a text crash report instead of a minidump, and a random UUID for its name.
#pragma once
#include <cstddef>
#include <cstdint>

// What a fatal signal tells the filter.
struct CrashInfo {
  int32_t m_signal;       // SIGSEGV, SIGABRT, ...
  uint32_t m_code;        // the signal's exception-style code
  void* m_pAddress;       // faulting address (or the signal's address field)
  uint64_t m_threadId;
};

// The filter runs on the faulting thread and must not return.
typedef void (*TCrashFilter)(const CrashInfo* info);

// Installs the filter for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an
// alternate signal stack (so that a stack overflow still reaches it).
void Crash_InstallHandlers(TCrashFilter filter);
bool Crash_HandlersInstalled();

// The C run time's report hook: a failed check of a kind (0 warning,
// 1 error, 2 assertion) at a file and line with its text.
typedef void (*TCrashAssertHandler)(int32_t kind, const char* file, int32_t line, const char* text);
void Crash_SetAssertHandler(TCrashAssertHandler handler);
// Hands a failed check to the installed handler; without one it returns.
void Crash_ReportAssert(int32_t kind, const char* file, int32_t line, const char* text);

// A new random (version 4) UUID as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
void Crash_NewUuidText(char* out, size_t size);

// Writes the crash report text file: the crash facts, the given script
// call stack lines and the native stack (backtrace); a full report adds the
// memory map. Returns 0, or the errno of the failed create.
int Crash_WriteReport(const char* path, const CrashInfo* info, const char* const* scriptStack, int32_t scriptCount,
                      bool full);
