// Starting another program without waiting for it.
#pragma once

// Starts argv[0] (searched on PATH) with the null-terminated argument
// vector argv; no shell is involved. True when the process was started.
typedef bool (*TLaunchProcess)(const char* const* argv);

bool Launch_Process(const char* const* argv);
// Replaces the launcher (null restores the real one); returns the previous.
TLaunchProcess Launch_SetLauncher(TLaunchProcess launcher);
