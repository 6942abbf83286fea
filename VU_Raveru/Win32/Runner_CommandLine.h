// The command line: tokens, the argument list that parameter_count and
// parameter_string read, and the option table with the settings it stores.
#pragma once
#include <cstddef>
#include <cstdint>

// -ext sets g_fExtensionCallsOff, kept with the extension functions.
#include "VU_Raveru/Files/Extension/Extension_Functions.h"

// The command line (engine allocator) and its plain copy.
extern char* g_pCommandLine;
extern char* g_pCommandLineCopy;
// The game data file (engine allocator) or null.
extern char* g_pGameFileName;

// Every token of the command line in order, the program name included.
constexpr int32_t ARGUMENT_LIST_CAPACITY = 100;
extern char* g_ArgumentList[ARGUMENT_LIST_CAPACITY];
extern int32_t g_ArgumentCount;
// The current token (at most 4095 characters).
constexpr int32_t TOKEN_BUFFER_SIZE = 4096;
extern char g_TokenBuffer[TOKEN_BUFFER_SIZE];

// Option settings whose owners read them from here.
extern char* g_pExitGameFile;        // -exit
extern bool g_fDebugOverlay;         // -debug, -audiodebug
extern uint32_t g_DebugOverlayMask;  // overlay window mask
constexpr uint32_t DEBUG_OVERLAY_MASK_DEFAULT = 0x40000002u;
constexpr uint32_t DEBUG_OVERLAY_MASK_AUDIO = 0x40000010u;
extern bool g_fCallTrace;            // -trace
extern bool g_fRecordInput;          // -record
extern bool g_fPlaybackInput;        // -playback
extern char* g_pRecordFileName;      // shared by -record and -playback
extern bool g_fNetworkDebug;         // -networkdebug
extern char* g_pProfileDumpFile;     // -profiledump
extern int32_t g_ProfileDumpFrames;
extern bool g_fCommandLineSleepMargin;  // -sleepmargin given: options.ini keeps off
extern bool g_fCommandLineVertexBufferMethod;  // -multivb, -novb
extern bool g_fCommandLineSyncMethod;          // -manualvsync
extern bool g_fNoDirectInput;        // -nodirectinput
extern bool g_fWallpaper;            // -wallpaper
// -monitor: a display index, or one of these.
constexpr int32_t MONITOR_MAIN = -1;
constexpr int32_t MONITOR_SPAN = -2;
extern int32_t g_MonitorIndex;

// Reads the token at or after *position into out (cut to size - 1 bytes):
// blanks and control characters separate tokens, double quotes group and
// are dropped. False at the end of the text. *position moves past it.
bool CommandLine_ReadToken(const char* text, int32_t* position, char* out, size_t size);
// Reads the token at or after position into the token buffer, appends a
// copy to the argument list and returns the position after it (at the end
// of the text when there is no further token; the token is then empty and
// nothing is appended).
int32_t CommandLine_NextToken(int32_t position, const char* text);
// Prints the banner, resets the option defaults and applies every option.
void CommandLine_Parse(const char* commandLine);
// Frees the argument list.
void CommandLine_ClearArguments();

// The command line of a process started with argv: the arguments joined by
// blanks, each one holding a blank or control character in double quotes
// (engine allocator).
char* CommandLine_FromArguments(int argc, char** argv);

// One row of the option table.
struct CommandLineOption {
  const char* m_pName;
  int32_t m_argumentCount;
  void (*m_pApply)(char** arguments);
};
extern const CommandLineOption g_CommandLineOptions[];
extern const int32_t g_CommandLineOptionCount;
