#include "VU_Raveru/Win32/Window_Crash.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/VM_Debug.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "platform/win32/Crash.h"
#include "platform/win32/Files.h"

bool g_fMiniDump = false;
bool g_fFullMiniDump = false;
char* g_pMiniDumpDir = nullptr;

namespace {
constexpr int32_t kMaxStackLines = 64;
constexpr size_t kPathSize = 4096;

// Creates every folder of the path (existing ones are fine).
void CreateFolders(const char* folder) {
  char path[kPathSize];
  snprintf(path, sizeof(path), "%s", folder);
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    Files_CreateDirectory(path);
    *p = '/';
  }
  Files_CreateDirectory(path);
}

// The script call stack, newest first, as debug_get_callstack lists it.
int32_t ScriptStackLines(char lines[][256], const char* pointers[], int32_t capacity) {
  int32_t count = 0;
  for (StackTraceRecord* r = g_pStackTrace; r && count < capacity; r = r->m_pPrev) {
    VM_CallstackEntryText(r, lines[count], 256);
    pointers[count] = lines[count];
    ++count;
  }
  return count;
}
}  // namespace

void CrashReport_BuildPath(const char* folder, const char* uuid, char* out, size_t size) {
  char native[kPathSize];
  snprintf(native, sizeof(native), "%s", folder ? folder : "");
  for (char* p = native; *p; ++p)
    if (*p == '\\') *p = '/';
  size_t length = strlen(native);
  if (length == 0) {
    snprintf(out, size, "%s.dmp", uuid);
  } else if (native[length - 1] == '/') {
    snprintf(out, size, "%s%s.dmp", native, uuid);
  } else {
    snprintf(out, size, "%s/%s.dmp", native, uuid);
  }
}

bool CreateMiniDump(const CrashInfo* info) {
  char uuid[64];
  Crash_NewUuidText(uuid, sizeof(uuid));
  g_pDebugConsole->Output("CreateMiniDump called...\n");
  g_pDebugConsole->Output("minidump - %s\n", uuid);

  const char* folder = g_pMiniDumpDir ? g_pMiniDumpDir : GetSavePrePend();
  char path[kPathSize];
  CrashReport_BuildPath(folder, uuid, path, sizeof(path));
  if (folder && *folder) {
    char nativeFolder[kPathSize];
    CrashReport_BuildPath(folder, "", nativeFolder, sizeof(nativeFolder));
    // Drop the ".dmp" that names nothing here.
    nativeFolder[strlen(nativeFolder) - 4] = '\0';
    CreateFolders(nativeFolder);
  }

  char lines[kMaxStackLines][256];
  const char* pointers[kMaxStackLines];
  int32_t count = ScriptStackLines(lines, pointers, kMaxStackLines);
  int error = Crash_WriteReport(path, info, pointers, count, g_fFullMiniDump);
  if (error != 0) {
    printf("CreateFile %s failed. Error: %u \n", path, (unsigned)error);
    fflush(stdout);
    return false;
  }
  printf("Minidump created.\n");
  char full[kPathSize];
  if (!Files_GetFullPath(path, full, sizeof(full))) snprintf(full, sizeof(full), "%s", path);
  printf("Minidump filepath is %s.\n", full);
  fflush(stdout);
  return true;
}

void Runner_UnhandledCrashFilter(const CrashInfo* info) {
  printf("\n");
  printf("Exception detected during headless!\n");
  printf("QTX stack frame is!\n");
  char lines[kMaxStackLines][256];
  const char* pointers[kMaxStackLines];
  int32_t count = ScriptStackLines(lines, pointers, kMaxStackLines);
  for (int32_t i = 0; i < count; ++i) printf("%s\n", pointers[i]);
  // The code entry that was running.
  if (g_pVMExec && g_pVMExec->m_pName) {
    printf("Failing function is\n");
    printf("%s\n", g_pVMExec->m_pName);
  }
  fflush(stdout);
  if (g_fMiniDump) CreateMiniDump(info);
  char message[128];
  snprintf(message, sizeof(message), "Exception happened code=%08x address=%p", info ? info->m_code : 0u,
           info ? info->m_pAddress : nullptr);
  // The report must not unwind out of a signal handler.
  Error_ShowReport(message, true, true);
  fflush(stdout);
  fflush(stderr);
  _exit(1);
}

void Runner_AssertionHandler(int32_t kind, const char* file, int32_t line, const char* text) {
  printf("Error type %d at %s line %d in %s", kind, file ? file : "", line, text ? text : "");
  fflush(stdout);
  _exit(1);
}

void Runner_InstallCrashHandlers() {
  Crash_InstallHandlers([](const CrashInfo* info) { Runner_UnhandledCrashFilter(info); });
  Crash_SetAssertHandler(Runner_AssertionHandler);
}
