// Crash handling: the unhandled-crash filter and the crash report that
// stands in for a minidump (a text file named by a new UUID).
#pragma once
#include <cstddef>
#include <cstdint>

struct CrashInfo;

// Crash settings (command line).
extern bool g_fMiniDump;
extern bool g_fFullMiniDump;
extern char* g_pMiniDumpDir;  // engine allocator, or null

// The report's path: the folder, a separator unless the folder already
// ends with one ('/' or '\'), the UUID and ".dmp". Backslashes of the
// folder become '/'; an empty folder means the working directory.
void CrashReport_BuildPath(const char* folder, const char* uuid, char* out, size_t size);
// Writes the crash report for info (null: no signal) into the -minidumpdir
// folder, else the save area. Returns true when the file was written.
bool CreateMiniDump(const CrashInfo* info);
// The filter: prints the script stack on standard output, writes the
// report when dumps are on, reports the crash and ends the process with
// exit code 1.
[[noreturn]] void Runner_UnhandledCrashFilter(const CrashInfo* info);
// The assertion handler: prints "Error type %d at %s line %d in %s" (kind,
// file, line, text) on standard output and ends the process with exit
// code 1.
[[noreturn]] void Runner_AssertionHandler(int32_t kind, const char* file, int32_t line, const char* text);
// Installs the filter and the assertion handler (start-up, with -minidump,
// -fullminidump, -headless).
void Runner_InstallCrashHandlers();
