#include "VU_Raveru/Files/Run/Run_State.h"

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/win32/WinMessages.h"

int32_t New_Room = ROOM_CHANGE_NONE;
bool g_fHeadless = false;
bool g_fShowErrorDialog = true;
bool g_fAbortOnError = false;
bool g_fQuitRequested = false;

namespace {
struct ThreadRecord {
  uint32_t m_mark = 0;
};
thread_local ThreadRecord t_threadRecord;
}  // namespace

void Run_MarkMainThread() { t_threadRecord.m_mark = MAIN_THREAD_MARK; }

bool IsMainThread() { return t_threadRecord.m_mark == MAIN_THREAD_MARK; }

void CheckMainThread(const char* text) {
  if (IsMainThread()) return;
  g_pDebugConsole->Output("THREAD SAFETY ERROR, this code can only be executed on the main thread:\n%s\n",
                          text ? text : "");
}

void AbortGame() {
  g_fQuitRequested = true;
  Audio_Quit();
  Window_PostMessage(WM_QUIT, 0, 0);
}
