// Run-state values that scripts, the error path and the frame loop share:
// the pending room change, the start-up switches that shape error
// delivery, the quit request and the main-thread mark.
#pragma once
#include <cstdint>

// Room change codes: -1 none, a room index, or one of these.
constexpr int32_t ROOM_CHANGE_NONE = -1;
constexpr int32_t ROOM_CHANGE_QUIT = -100;
constexpr int32_t ROOM_CHANGE_RESTART = -200;
constexpr int32_t ROOM_CHANGE_ABORT = -400;  // quit after an error

// Pending room change, carried out after the frame's present.
extern int32_t New_Room;
// -headless: no message loop, reports go to the console only.
extern bool g_fHeadless;
// Error dialog on (cleared by -noerrors).
extern bool g_fShowErrorDialog;
// The data file's abort-on-error option.
extern bool g_fAbortOnError;
// Set once the game has been asked to end (audio stop and quit message).
extern bool g_fQuitRequested;

// Thread-local mark of the main thread.
constexpr uint32_t MAIN_THREAD_MARK = 0x1337c0de;
// Stores the mark in the calling thread's record (start-up does this once).
void Run_MarkMainThread();
bool IsMainThread();
// Prints the thread-safety report on the debug console when called from
// another thread; nothing else.
void CheckMainThread(const char* text);

// Stops the audio and asks the main window to quit.
void AbortGame();
