#include "VU_Raveru/Win32/Runner_CommandLine.h"

#include <cstdlib>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window_Crash.h"

char* g_pCommandLine = nullptr;
char* g_pCommandLineCopy = nullptr;
char* g_pGameFileName = nullptr;

char* g_ArgumentList[ARGUMENT_LIST_CAPACITY] = {};
int32_t g_ArgumentCount = 0;
char g_TokenBuffer[TOKEN_BUFFER_SIZE] = {};

char* g_pExitGameFile = nullptr;
bool g_fDebugOverlay = false;
uint32_t g_DebugOverlayMask = 0;
bool g_fCallTrace = false;
bool g_fRecordInput = false;
bool g_fPlaybackInput = false;
char* g_pRecordFileName = nullptr;
bool g_fNetworkDebug = false;
char* g_pProfileDumpFile = nullptr;
int32_t g_ProfileDumpFrames = 0;
bool g_fCommandLineSleepMargin = false;
bool g_fCommandLineVertexBufferMethod = false;
bool g_fCommandLineSyncMethod = false;
bool g_fNoDirectInput = false;
bool g_fWallpaper = false;
int32_t g_MonitorIndex = MONITOR_MAIN;

namespace {
constexpr const char* kSource = "Runner_CommandLine.cpp";
constexpr int32_t kDefaultSleepMargin = 10;

// Replaces a stored file name by a copy of name (the old one is freed).
void StoreName(char*& slot, const char* name) {
  if (slot) MemoryManager::Free(slot);
  slot = name ? MemStrDup(name) : nullptr;
}

void SetDefaults() {
  g_fDebugOverlay = false;
  g_DebugOverlayMask = 0;
  g_fCallTrace = false;
  g_fVMTrace = false;
  g_fExtensionCallsOff = false;
  g_fShowErrorDialog = true;
  g_fOldExec = false;
  g_fNoAudio = false;
  g_fGameRunInAWindow = false;
  g_fMiniDump = false;
  g_fFullMiniDump = false;
  StoreName(g_pMiniDumpDir, nullptr);
  g_fOutputDebugString = false;
  g_fRecordInput = false;
  g_fPlaybackInput = false;
  StoreName(g_pRecordFileName, nullptr);
  g_fNetworkDebug = false;
  Console_SetOutputFile(nullptr);
  Console_SetDebugOutputFile(nullptr);
  g_fHeadless = false;
  StoreName(g_pProfileDumpFile, nullptr);
  g_ProfileDumpFrames = 0;
  g_SleepMargin = kDefaultSleepMargin;
  g_fCommandLineSleepMargin = false;
  g_fCommandLineVertexBufferMethod = false;
  g_fCommandLineSyncMethod = false;
  g_fNoDirectInput = false;
  g_fWallpaper = false;
  g_MonitorIndex = MONITOR_MAIN;
}

void ApplyDebug(char**) {
  // A game already chosen ("data.win" beside the program or an earlier
  // -game) keeps the overlay off.
  if (g_pGameFileName) return;
  g_fDebugOverlay = true;
  g_DebugOverlayMask = DEBUG_OVERLAY_MASK_DEFAULT;
}
void ApplyTrace(char**) { g_fCallTrace = true; }
void ApplyVMTrace(char**) { g_fVMTrace = true; }
void ApplyExt(char**) { g_fExtensionCallsOff = true; }
void ApplyNoErrors(char**) { g_fShowErrorDialog = false; }
void ApplyOldExec(char**) { g_fOldExec = true; }
void ApplyNoAudio(char**) { g_fNoAudio = true; }
void ApplyInAWindow(char**) { g_fGameRunInAWindow = true; }
void ApplyMiniDump(char**) { g_fMiniDump = true; }
void ApplyFullMiniDump(char**) {
  g_fMiniDump = true;
  g_fFullMiniDump = true;
}
void ApplyOutputDebugString(char**) { g_fOutputDebugString = true; }
void ApplyMiniDumpDir(char** a) { StoreName(g_pMiniDumpDir, a[0]); }
void ApplyGame(char** a) { StoreName(g_pGameFileName, a[0]); }
void ApplyExit(char** a) { StoreName(g_pExitGameFile, a[0]); }
void ApplyIgnored(char**) {}
void ApplyRecord(char** a) {
  g_fRecordInput = true;
  StoreName(g_pRecordFileName, a[0]);
}
void ApplyAudioDebug(char**) {
  g_fDebugOverlay = true;
  g_DebugOverlayMask = DEBUG_OVERLAY_MASK_AUDIO;
}
void ApplyNetworkDebug(char**) { g_fNetworkDebug = true; }
void ApplyPlayback(char** a) {
  g_fPlaybackInput = true;
  StoreName(g_pRecordFileName, a[0]);
}
void ApplyOutput(char** a) { Console_SetOutputFile(a[0]); }
void ApplyDebugOutput(char** a) { Console_SetDebugOutputFile(a[0]); }
void ApplyHeadless(char**) {
  g_fHeadless = true;
  GC_Enable(false);
  // Crashes of a headless run write a small dump.
  g_fMiniDump = true;
}
void ApplyProfileDump(char** a) {
  StoreName(g_pProfileDumpFile, a[0]);
  g_ProfileDumpFrames = atoi(a[1]);
}
void ApplySleepMargin(char** a) {
  g_SleepMargin = atoi(a[0]);
  g_fCommandLineSleepMargin = true;
}
void ApplyVertexBufferMethod(char**) { g_fCommandLineVertexBufferMethod = true; }
void ApplySyncMethod(char**) { g_fCommandLineSyncMethod = true; }
void ApplyNoDirectInput(char**) { g_fNoDirectInput = true; }
void ApplyWallpaper(char**) { g_fWallpaper = true; }
void ApplyMonitor(char** a) {
  if (strcmp(a[0], "span") == 0) g_MonitorIndex = MONITOR_SPAN;
  else if (strcmp(a[0], "main") == 0) g_MonitorIndex = MONITOR_MAIN;
  else g_MonitorIndex = atoi(a[0]);
}

void AppendArgument(const char* token) {
  // The list holds 100 tokens; later ones are read but not kept.
  if (g_ArgumentCount >= ARGUMENT_LIST_CAPACITY) return;
  g_ArgumentList[g_ArgumentCount++] = MemStrDup(token);
}
}  // namespace

const CommandLineOption g_CommandLineOptions[] = {
    {"-debug", 0, ApplyDebug},
    {"-trace", 0, ApplyTrace},
    {"-vmtrace", 0, ApplyVMTrace},
    {"-ext", 0, ApplyExt},
    {"-noerrors", 0, ApplyNoErrors},
    {"-oldexec", 0, ApplyOldExec},
    {"-noaudio", 0, ApplyNoAudio},
    {"-inawindow", 0, ApplyInAWindow},
    {"-minidump", 0, ApplyMiniDump},
    {"-fullminidump", 0, ApplyFullMiniDump},
    {"-outputdebugstring", 0, ApplyOutputDebugString},
    {"-minidumpdir", 1, ApplyMiniDumpDir},
    {"-game", 1, ApplyGame},
    {"-exit", 1, ApplyExit},
    {"-dir", 1, ApplyIgnored},
    {"-xevdebugpath", 1, ApplyIgnored},
    {"-record", 1, ApplyRecord},
    {"-software", 0, ApplyIgnored},
    {"-intel", 0, ApplyIgnored},
    {"-audiodebug", 0, ApplyAudioDebug},
    {"-networkdebug", 0, ApplyNetworkDebug},
    {"-vanillaGFX", 0, ApplyIgnored},
    {"-playback", 1, ApplyPlayback},
    {"-output", 1, ApplyOutput},
    {"-debugoutput", 1, ApplyDebugOutput},
    {"-headless", 0, ApplyHeadless},
    {"-profiledump", 2, ApplyProfileDump},
    {"-sleepmargin", 1, ApplySleepMargin},
    {"-multivb", 0, ApplyVertexBufferMethod},
    {"-novb", 0, ApplyVertexBufferMethod},
    {"-compresstextures", 0, ApplyIgnored},
    {"-manualvsync", 0, ApplySyncMethod},
    {"-nodirectinput", 0, ApplyNoDirectInput},
    {"-runTest", 0, ApplyIgnored},
    {"-wallpaper", 0, ApplyWallpaper},
    {"-monitor", 1, ApplyMonitor},
};
const int32_t g_CommandLineOptionCount = sizeof(g_CommandLineOptions) / sizeof(g_CommandLineOptions[0]);

bool CommandLine_ReadToken(const char* text, int32_t* position, char* out, size_t size) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  int32_t at = *position;
  while (s[at] != 0 && s[at] < '!') ++at;
  out[0] = '\0';
  *position = at;
  if (s[at] == 0) return false;
  size_t length = 0;
  bool quoted = false;
  while (s[at] != 0 && (quoted || s[at] >= '!')) {
    unsigned char c = s[at++];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    // A longer token is cut to what the buffer holds.
    if (length + 1 < size) out[length++] = static_cast<char>(c);
  }
  out[length] = '\0';
  *position = at;
  return true;
}

int32_t CommandLine_NextToken(int32_t position, const char* text) {
  if (CommandLine_ReadToken(text, &position, g_TokenBuffer, TOKEN_BUFFER_SIZE)) AppendArgument(g_TokenBuffer);
  return position;
}

void CommandLine_ClearArguments() {
  for (int32_t i = 0; i < g_ArgumentCount; ++i) {
    MemoryManager::Free(g_ArgumentList[i]);
    g_ArgumentList[i] = nullptr;
  }
  g_ArgumentCount = 0;
}

void CommandLine_Parse(const char* commandLine) {
  g_pOutputConsole->Output(
      "\n***************************************\n *     Corvane v%d.%d.%d.%d    *\n"
      "***************************************\n",
      2024, 14, 2, 256);
  SetDefaults();
  CommandLine_ClearArguments();
  if (!commandLine) return;

  const int32_t end = static_cast<int32_t>(strlen(commandLine));
  int32_t position = 0;
  while (position < end) {
    position = CommandLine_NextToken(position, commandLine);
    if (g_TokenBuffer[0] == '\0' && position >= end) break;
    const CommandLineOption* option = nullptr;
    for (int32_t i = 0; i < g_CommandLineOptionCount; ++i)
      if (strcmp(g_TokenBuffer, g_CommandLineOptions[i].m_pName) == 0) {
        option = &g_CommandLineOptions[i];
        break;
      }
    if (!option) continue;
    // Arguments are read as tokens of their own; a missing one reads as
    // an empty text.
    char* arguments[2] = {nullptr, nullptr};
    for (int32_t a = 0; a < option->m_argumentCount; ++a) {
      position = CommandLine_NextToken(position, commandLine);
      arguments[a] = MemStrDup(g_TokenBuffer);
    }
    option->m_pApply(arguments);
    for (char* a : arguments)
      if (a) MemoryManager::Free(a);
  }
}

char* CommandLine_FromArguments(int argc, char** argv) {
  size_t size = 1;
  for (int i = 0; i < argc; ++i) size += strlen(argv[i]) + 3;
  char* line = static_cast<char*>(MemoryManager::Alloc(size, kSource, __LINE__, true));
  char* out = line;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    bool quote = *arg == '\0';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(arg); *p; ++p)
      if (*p < '!') quote = true;
    if (i > 0) *out++ = ' ';
    if (quote) *out++ = '"';
    size_t length = strlen(arg);
    memcpy(out, arg, length);
    out += length;
    if (quote) *out++ = '"';
  }
  *out = '\0';
  return line;
}
