// Operating-system queries and platform hooks, answered from Linux (uname,
// /proc and /sys, the environment's locale, the window layer).
#pragma once
#include <cstdint>

// The operating-system type of the platform-name table: 0, the first
// entry, on this platform as on the desktop it stands in for.
int32_t Platform_GetOSType();
float OS_GetDpiX();
float OS_GetDpiY();
// Two-letter codes in shared 16-byte buffers; copy the text at once.
const char* OS_GetLanguage();
const char* OS_GetRegion();
// major * 65536 + minor of the kernel release; -1 when unknown.
double OS_GetVersion();
bool IsNetworkConnected();
int32_t OS_GetDeviceType();
double OS_GetBrowserWidth();
double OS_GetBrowserHeight();
int32_t OS_GetOrientation();
// A new ds_map describing the video adapter; its index.
int32_t OS_GetVideoAdapterInfo();
// A new engine-allocated text the caller owns: the machine id, or
// "NOT SUPPORTED".
void OS_GetUDID(char** out);

// Hooks: nothing to do on this platform.
void OS_Startup();
void OS_FunctionsInit();
void OS_PollPause();
void OS_Shutdown();
void OS_LockOrientation(bool landscape, bool portrait, bool landscapeFlipped, bool portraitFlipped);
void OS_PowerSaveEnable(bool enable);
