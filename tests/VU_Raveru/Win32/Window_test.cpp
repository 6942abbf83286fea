// The window procedure, the message pump, window fitting, crash reports
// and the registry table.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window.h"
#include "VU_Raveru/Win32/Window_Crash.h"
#include "platform/win32/Crash.h"
#include "platform/win32/Registry.h"
#include "platform/win32/WinMessages.h"

namespace {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager::Init();
    g_MainThreadId = Thread_CurrentId();
    IO_ResetPending();
    g_IO.m_stringLength = 0;
    g_fRunning = true;
    g_fQuitReceived = false;
  }
};

TEST_F(WindowTest, KeysReachTheInputLayerWithLeftRightCodes) {
  WndProc(WM_KEYDOWN, 'A', 1);
  EXPECT_TRUE(g_PendingInput.m_keyHeld['A']);
  EXPECT_TRUE(g_PendingInput.m_keyPressed['A']);
  WndProc(WM_KEYUP, 'A', 1 | (3ll << 30));
  EXPECT_FALSE(g_PendingInput.m_keyHeld['A']);
  EXPECT_TRUE(g_PendingInput.m_keyReleased['A']);

  // Control: left without the extended bit, right with it.
  WndProc(WM_KEYDOWN, 17, 1);
  EXPECT_TRUE(g_PendingInput.m_keyHeld[0xA2]);
  WndProc(WM_KEYDOWN, 17, 1 | KEY_EXTENDED_BIT);
  EXPECT_TRUE(g_PendingInput.m_keyHeld[0xA3]);
  WndProc(WM_SYSKEYDOWN, 18, 1 | KEY_EXTENDED_BIT);
  EXPECT_TRUE(g_PendingInput.m_keyHeld[0xA5]);

  // IME keys are ignored.
  WndProc(WM_KEYDOWN, 229, 1);
  WndProc(WM_KEYDOWN, 242, 1);
  EXPECT_FALSE(g_PendingInput.m_keyHeld[229]);
  EXPECT_FALSE(g_PendingInput.m_keyHeld[242]);
}

TEST_F(WindowTest, AltF4ClosesThroughTheDefaultProcedureAndEndsTheLoop) {
  ::testing::internal::CaptureStdout();
  WndProc(WM_SYSKEYDOWN, 115, 1);
  ProcessMessages();
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("###game_end###254\n"), std::string::npos);
  EXPECT_FALSE(g_PendingInput.m_keyHeld[115]);
  EXPECT_FALSE(g_fRunning);
  EXPECT_TRUE(g_fQuitReceived);
}

TEST_F(WindowTest, QuitStopsThePumpingAndLeavesLaterMessagesQueued) {
  Window_PostMessage(WM_QUIT, 0, 0);
  Window_PostMessage(WM_CHAR, 'z', 1);
  ProcessMessages();
  EXPECT_FALSE(g_fRunning);
  EXPECT_EQ(g_IO.m_stringLength, 0);
  ProcessMessages();
  ASSERT_EQ(g_IO.m_stringLength, 1);
  EXPECT_EQ(g_PendingInput.m_string[0], (uint32_t)'z');
}

TEST_F(WindowTest, ProcessMessagesDoesNothingOffTheMainThread) {
  g_MainThreadId = Thread_CurrentId() + 1;
  Window_PostMessage(WM_QUIT, 0, 0);
  ProcessMessages();
  EXPECT_TRUE(g_fRunning);
  g_MainThreadId = Thread_CurrentId();
  ProcessMessages();
  EXPECT_FALSE(g_fRunning);
}

TEST_F(WindowTest, MouseButtonsWheelAndPosition) {
  WndProc(WM_MOUSEMOVE, 0, MakePointParam(120, 45));
  EXPECT_EQ(g_PendingInput.m_mouseX, 120);
  EXPECT_EQ(g_PendingInput.m_mouseY, 45);

  struct { uint32_t down, up; uint64_t w; int32_t button; } cases[] = {
      {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1},
      {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 2},
      {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 3},
      {WM_XBUTTONDOWN, WM_XBUTTONUP, 1u << 16, 4},
      {WM_XBUTTONDOWN, WM_XBUTTONUP, 2u << 16, 5},
  };
  for (auto& c : cases) {
    WndProc(c.down, c.w, MakePointParam(3, 4));
    EXPECT_TRUE(g_PendingInput.m_mouseHeld[c.button - 1]) << c.button;
    EXPECT_EQ(g_MouseCaptureCount, 1);
    WndProc(c.up, c.w, MakePointParam(3, 4));
    EXPECT_FALSE(g_PendingInput.m_mouseHeld[c.button - 1]) << c.button;
    EXPECT_EQ(g_MouseCaptureCount, 0);
  }

  EXPECT_EQ(WndProc(WM_MOUSEWHEEL, 0, 0), 1);  // no delta
  EXPECT_EQ(WndProc(WM_MOUSEWHEEL, (uint64_t)(uint16_t)(int16_t)240 << 16, 0), 0);
  EXPECT_EQ(g_PendingInput.m_wheelUp, 1);
  EXPECT_FLOAT_EQ(g_PendingInput.m_wheelV, 2.0f);
  WndProc(WM_MOUSEWHEEL, (uint64_t)(uint16_t)(int16_t)-120 << 16, 0);
  EXPECT_EQ(g_PendingInput.m_wheelDown, 1);
  EXPECT_FLOAT_EQ(g_PendingInput.m_wheelV, -1.0f);
}

TEST_F(WindowTest, LosingFocusReleasesHeldButtons) {
  WndProc(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(g_WindowRecord.m_fHasFocus);
  WndProc(WM_LBUTTONDOWN, 0, 0);
  WndProc(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(g_WindowRecord.m_fHasFocus);
  EXPECT_FALSE(g_PendingInput.m_mouseHeld[0]);
  EXPECT_TRUE(g_PendingInput.m_mouseReleased[0]);
  // Activation of the application clears keyboard and mouse state.
  WndProc(WM_KEYDOWN, 'Q', 1);
  WndProc(WM_ACTIVATEAPP, 1, 0);
  EXPECT_TRUE(g_WindowRecord.m_fHasFocus);
  EXPECT_FALSE(g_PendingInput.m_keyHeld['Q']);
}

TEST_F(WindowTest, TextInputAndFixedAnswers) {
  WndProc(WM_CHAR, 0xE9, 1);
  ASSERT_EQ(g_IO.m_stringLength, 1);
  EXPECT_EQ(g_PendingInput.m_string[0], 0xE9u);
  EXPECT_EQ(WndProc(WM_MENUCHAR, 0, 0), 0x10000);
  EXPECT_EQ(WndProc(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(WindowTest, ResizeCheckAsksForADisplayReset) {
  g_DisplayResetCountdown = 0;
  g_WindowRecord.m_fFullscreen = false;
  g_fWindowResized = false;
  // Minimised sizes are ignored.
  WndProc(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_FALSE(g_fWindowResized);
  // No window here: the client size reads 0 x 0.
  WndProc(WM_SIZE, SIZE_RESTORED, MakePointParam(640, 480));
  EXPECT_TRUE(g_fWindowResized);
  EXPECT_EQ(g_WindowNewWidth, -1);
  EXPECT_EQ(g_WindowNewHeight, -1);
  EXPECT_EQ(g_DisplayResetCountdown, 10);
  // The end of a sizing loop keeps each side at least 1.
  g_fWindowResized = false;
  WndProc(WM_SIZING, 0, 0);
  WndProc(WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_FALSE(g_fWindowResized);
  WndProc(WM_EXITSIZEMOVE, 0, 0);
  EXPECT_TRUE(g_fWindowResized);
  EXPECT_EQ(g_WindowNewWidth, 1);
  EXPECT_EQ(g_WindowNewHeight, 1);
  g_DisplayResetCountdown = 0;
}

TEST(WindowFit, WideWindowShrinksToTheScreenKeepingItsAspect) {
  int32_t w = 4000, h = 3000;
  Window_FitToScreen(&w, &h, 1920, 1080, WINDOW_CAPTION_HEIGHT, true);
  // 1920 x 1440 after the width rule, then the height limit.
  EXPECT_EQ(h, 1080 - WINDOW_CAPTION_HEIGHT);
  EXPECT_EQ(w, 1920 * (1080 - WINDOW_CAPTION_HEIGHT) / 1440);
  w = 4000;
  h = 3000;
  Window_FitToScreen(&w, &h, 1920, 1080, 0, false);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
  w = 640;
  h = 480;
  Window_FitToScreen(&w, &h, 1920, 1080, WINDOW_CAPTION_HEIGHT, true);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(WindowScheduler, ResolutionLowersTheSleepMarginAndRestoresIt) {
  ::testing::internal::CaptureStdout();
  g_SleepMargin = 10;
  SetSchedulerResolution(4);
  EXPECT_EQ(GetSchedulerResolution(), 4);
  EXPECT_EQ(g_SleepMargin, 4);
  SetSchedulerResolution(0);
  EXPECT_EQ(GetSchedulerResolution(), -1);
  EXPECT_EQ(g_SleepMargin, 10);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Setting scheduler resolution to 4\n"), std::string::npos);
  EXPECT_NE(out.find("Unsetting previous scheduler resolution of 4\n"), std::string::npos);
}

TEST(CrashReport, FolderWithOrWithoutTrailingSeparatorGivesOnePath) {
  char a[256], b[256], c[256], d[256];
  CrashReport_BuildPath("/tmp/dumps", "id", a, sizeof(a));
  CrashReport_BuildPath("/tmp/dumps/", "id", b, sizeof(b));
  CrashReport_BuildPath("\\tmp\\dumps\\", "id", c, sizeof(c));
  CrashReport_BuildPath("", "id", d, sizeof(d));
  EXPECT_STREQ(a, "/tmp/dumps/id.dmp");
  EXPECT_STREQ(b, a);
  EXPECT_STREQ(c, a);
  EXPECT_STREQ(d, "id.dmp");
}

std::string FindReport(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() == 40 && name.substr(36) == ".dmp") found = dir + "/" + name;
  }
  closedir(d);
  return found;
}

TEST(CrashReport, ForcedCrashWritesAReportAndEndsWithOne) {
  char tmp[] = "/tmp/dru_crash_XXXXXX";
  ASSERT_NE(mkdtemp(tmp), nullptr);
  std::string dir = std::string(tmp) + "/nested/dumps";
  EXPECT_EXIT(
      {
        MemoryManager::Init();
        g_fHeadless = true;
        g_fMiniDump = true;
        g_pMiniDumpDir = MemStrDup(dir.c_str());
        Runner_InstallCrashHandlers();
        raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(1), "");
  std::string report = FindReport(dir);
  ASSERT_FALSE(report.empty()) << "no report in " << dir;
  std::ifstream f(report);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_NE(text.str().find("signal: 11"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("native stack:"), std::string::npos);
}

// Stack lines as debug_get_callstack gives them (lines one-based), and the
// running code entry as the failing function.
TEST(CrashReport, FilterPrintsTheScriptStackAndTheCrashLine) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        MemoryManager::Init();
        g_fHeadless = true;
        g_fMiniDump = false;
        Runner_InstallCrashHandlers();
        StackTraceRecord record;
        StackTraceRecord builtin;
        StackTrace_Push(&record, "qtx_Script_explode", 12);
        StackTrace_Push(&builtin, "some_builtin", -1);
        static VMExec running;
        running.m_pName = "gml_Object_obj_player_Step_0";
        g_pVMExec = &running;
        abort();
      },
      ::testing::ExitedWithCode(1),
      "Exception detected during headless!\nQTX stack frame is!\nsome_builtin\nqtx_Script_explode:13\n"
      "Failing function is\ngml_Object_obj_player_Step_0\n.*Exception happened code=40000015");
}

TEST(CrashReport, TheAssertionHandlerPrintsItsLineAndExits) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        MemoryManager::Init();
        Runner_InstallCrashHandlers();
        Crash_ReportAssert(2, "Room_Table.cpp", 88, "count <= capacity");
      },
      ::testing::ExitedWithCode(1), "Error type 2 at Room_Table.cpp line 88 in count <= capacity");
}

TEST(Registry, FixedTableAnswersKnownKeysOnly) {
  char value[1024];
  EXPECT_TRUE(Registry_OpenKey(REGISTRY_CLASSES_ROOT, "http\\shell\\open\\command"));
  EXPECT_TRUE(Registry_ReadValue(REGISTRY_CLASSES_ROOT, "HTTP\\Shell\\Open\\Command", nullptr, value, sizeof(value)));
  EXPECT_NE(strstr(value, "%1"), nullptr);
  EXPECT_FALSE(Registry_OpenKey(REGISTRY_CURRENT_USER, "http\\shell\\open\\command"));
  EXPECT_FALSE(Registry_ReadValue(REGISTRY_CLASSES_ROOT, "http\\shell\\open\\command", "Other", value, sizeof(value)));
  EXPECT_FALSE(Registry_ReadValue(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Nothing", "MachineGuid", value, sizeof(value)));
  // A small buffer is cut, never overrun.
  char small[4];
  EXPECT_TRUE(Registry_ReadValue(REGISTRY_CLASSES_ROOT, "htmlfile\\shell\\open\\command", "", small, sizeof(small)));
  EXPECT_EQ(strlen(small), 3u);
  if (Registry_ReadValue(REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid", value,
                         sizeof(value))) {
    EXPECT_EQ(strlen(value), 36u);
    EXPECT_EQ(value[8], '-');
  }
}

}  // namespace
