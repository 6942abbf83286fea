// The program's spine before and after the frame loop: the entry point,
// the tidy-up of "@" files, platform start, the start-up sequence, the end
// of a session and the relaunch into a calling game.
#pragma once
#include <cstdint>

// Set at the end of a run when the program starts over (-exit).
extern bool g_fRelaunch;
// True while release mode is off.
extern bool g_fCheckedMode;

// The entry point; returns the exit code.
int Runner_Main(int argc, char** argv);
// Moves every plain file of the working directory whose name holds "@"
// into folders ("a@b@c" becomes the file c in a/b). Names that would leave
// the working directory are left alone. Returns the number of files moved.
int32_t Runner_TidyAtFiles();
// One-time platform start; false ends the program with exit code 0.
bool Runner_InitPlatform();
// The start-up sequence, from the error form to Run_Start.
// False when the start-up could not go on (the exit code is then set).
bool Runner_StartUp();
// The end of a session: input shutdown and the profiler's report.
void Runner_EndSession();
// With -exit: the command line becomes -game "file" and the relaunch flag
// is set.
void Runner_PrepareRelaunch();
// Frees the start-up strings and puts the run state back for a relaunch.
void Runner_ResetStartupState();
// Stores the checked-mode flag (release mode off).
void SetReleaseMode(bool checked);
// Runs the message loop (not in headless runs) until the running flag
// clears.
void Runner_MessageLoop();
