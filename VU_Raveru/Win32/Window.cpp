#include "VU_Raveru/Win32/Window.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/IO/IO_DirectInput.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "platform/sdl/SDL_Window.h"
#include "platform/win32/WinMessages.h"

WindowRecord g_WindowRecord = {};
uint32_t g_WindowFlags = 0;
uint64_t g_MainThreadId = 0;
int32_t g_MouseCaptureCount = 0;
bool g_fInSizing = false;
bool g_fSkipNextSize = false;
int32_t g_WindowNewWidth = 0;
int32_t g_WindowNewHeight = 0;

namespace {
// Frames until the display is reset after a size change.
constexpr int32_t kDisplayResetFrames = 10;
// Timer range of the platform (milliseconds).
constexpr int32_t kTimerPeriodMin = 1;
constexpr int32_t kTimerPeriodMax = 1000000;

char* s_pCaption = nullptr;
int32_t s_schedulerPeriod = 0;
bool s_fSchedulerPeriodSet = false;
int32_t s_savedSleepMargin = 0;

int32_t ButtonOf(uint32_t message, uint64_t wParam) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 3;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: return HighWord(wParam) == 2 ? 5 : 4;
    default: return 0;
  }
}

// Key down or up with the left/right codes of control and alt.
void KeyMessage(uint64_t wParam, int64_t lParam, bool down) {
  int32_t key = (int32_t)(wParam & 0xFF);
  if (key == 229 || key == 242) return;
  bool extended = (lParam & KEY_EXTENDED_BIT) != 0;
  bool repeat = (lParam & KEY_REPEAT_BIT) != 0;
  if (down) {
    IO_OnKeyDown(key, repeat);
    if (key == 17) IO_OnKeyDown(extended ? 0xA3 : 0xA2, repeat);
    if (key == 18) IO_OnKeyDown(extended ? 0xA5 : 0xA4, repeat);
  } else {
    IO_OnKeyUp(key);
    if (key == 17) IO_OnKeyUp(extended ? 0xA3 : 0xA2);
    if (key == 18) IO_OnKeyUp(extended ? 0xA5 : 0xA4);
  }
}

uint32_t SDLStyle() {
  uint32_t style = 0;
  if (g_WindowFlags & WINDOW_FLAG_RESIZABLE) style |= SDLWINDOW_RESIZABLE;
  if (g_WindowFlags & WINDOW_FLAG_BORDERLESS) style |= SDLWINDOW_BORDERLESS;
  // Full screen means nothing to the offscreen driver.
  if ((g_WindowFlags & WINDOW_FLAG_FULLSCREEN) && !SDLWindow_IsOffscreen()) style |= SDLWINDOW_FULLSCREEN;
  return style;
}
}  // namespace

uint64_t Thread_CurrentId() { return (uint64_t)syscall(SYS_gettid); }

void Window_FitToScreen(int32_t* width, int32_t* height, int32_t screenWidth, int32_t screenHeight,
                        int32_t captionHeight, bool keepAspect) {
  if (*width > screenWidth && *width > 0) {
    if (keepAspect) *height = (int32_t)((int64_t)*height * screenWidth / *width);
    *width = screenWidth;
  }
  int32_t limit = screenHeight - captionHeight;
  if (*height > limit && *height > 0) {
    if (keepAspect) *width = (int32_t)((int64_t)*width * limit / *height);
    *height = limit;
  }
}

void CreateMainWindow(int32_t width, int32_t height) {
  // Live-wallpaper placement behind the desktop icons has no counterpart
  // here: a wallpaper run gets an ordinary window.
  if (!SDLWindow_Start(g_fHeadless)) {
    g_pOutputConsole->Output("Failed to create mainwindow\n");
    return;
  }
  int32_t screenWidth = 0, screenHeight = 0;
  if (!SDLWindow_GetScreenSize(&screenWidth, &screenHeight)) {
    screenWidth = width;
    screenHeight = height;
  }
  bool borderless = (g_WindowFlags & WINDOW_FLAG_BORDERLESS) != 0 || g_fWallpaper;
  int32_t caption = borderless ? 0 : WINDOW_CAPTION_HEIGHT;
  Window_FitToScreen(&width, &height, screenWidth, screenHeight, caption,
                     (g_WindowFlags & WINDOW_FLAG_KEEP_ASPECT) != 0);
  g_WindowRecord.m_width = width;
  g_WindowRecord.m_height = height;
  g_WindowRecord.m_fFullscreen = (g_WindowFlags & WINDOW_FLAG_FULLSCREEN) != 0;

  // Centre the client area on the screen.
  int32_t x = (screenWidth - width) / 2;
  int32_t y = (screenHeight - height) / 2;
  g_pSilentConsole->Output("AdjustWindowRectEx\n");
  g_pSilentConsole->Output("RegisterClassEx\n");
  g_pSilentConsole->Output("CreateWindowEx\n");
  if (!SDLWindow_Create("", x, y, width, height, SDLStyle())) {
    g_pOutputConsole->Output("Failed to create mainwindow\n");
    return;
  }
  g_WindowRecord.m_clientX = x;
  g_WindowRecord.m_clientY = y;
  // A new window starts active; the offscreen driver never sends focus.
  g_WindowRecord.m_fHasFocus = true;
  if (g_WindowRecord.m_minTrackWidth > 0 && g_WindowRecord.m_minTrackHeight > 0)
    SDLWindow_SetMinimumSize(g_WindowRecord.m_minTrackWidth, g_WindowRecord.m_minTrackHeight);
  if (g_WindowRecord.m_maxTrackWidth > 0 && g_WindowRecord.m_maxTrackHeight > 0)
    SDLWindow_SetMaximumSize(g_WindowRecord.m_maxTrackWidth, g_WindowRecord.m_maxTrackHeight);
  Window_SetCaption("Made with Corvane", true);
  Window_ShowCursor((g_WindowFlags & WINDOW_FLAG_SHOW_CURSOR) != 0);
}

void DestroyMainWindow() {
  SDLWindow_Stop();
  g_MouseCaptureCount = 0;
  g_fInSizing = false;
}

bool Window_Exists() { return SDLWindow_Exists(); }

bool Window_IsVisible() { return SDLWindow_IsVisible(); }

namespace {
bool s_fCursorShown = true;
}

void Window_ShowCursor(bool shown) {
  s_fCursorShown = shown;
  SDLWindow_ShowCursor(shown);
}

bool Window_IsCursorShown() { return s_fCursorShown; }

int32_t Window_GetWidth() {
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  return w;
}

int32_t Window_GetHeight() {
  int32_t w = 0, h = 0;
  SDLWindow_GetClientSize(&w, &h);
  return h;
}

int32_t Window_GetX() { return g_WindowRecord.m_clientX; }
int32_t Window_GetY() { return g_WindowRecord.m_clientY; }

void Window_SetCaption(const char* text, bool force) {
  if (!text) text = "";
  if (!force && s_pCaption && strcmp(s_pCaption, text) == 0) return;
  char* copy = MemStrDup(text);
  if (s_pCaption) MemoryManager::Free(s_pCaption);
  s_pCaption = copy;
  SDLWindow_SetTitle(s_pCaption);
}

const char* Window_GetCaption() { return s_pCaption ? s_pCaption : ""; }

void Window_BringToFront() { SDLWindow_Raise(); }

int64_t DefWindowProc(uint32_t message, uint64_t wParam, int64_t lParam) {
  // Alt+F4 closes the window.
  if (message == WM_SYSKEYDOWN && wParam == 115) return WndProc(WM_CLOSE, 0, 0);
  return 0;
}

int64_t WndProc(uint32_t message, uint64_t wParam, int64_t lParam) {
  switch (message) {
    case WM_DESTROY:
      Window_PostMessage(WM_QUIT, 0, 0);
      return 0;
    case WM_SIZE:
      if (g_fSkipNextSize) {
        g_fSkipNextSize = false;
      } else if (!g_fInSizing) {
        HandleThreadMessage(THREAD_EVENT_RESIZE_CHECK, wParam, lParam);
      }
      return 0;
    case WM_ACTIVATE:
      HandleThreadMessage(message, wParam, lParam);
      return 0;
    case WM_SETFOCUS:
      g_WindowRecord.m_fHasFocus = true;
      return 0;
    case WM_KILLFOCUS:
      g_WindowRecord.m_fHasFocus = false;
      IO_ReleaseAllButtons();
      return 0;
    case WM_CLOSE:
      g_pOutputConsole->Output("###game_end###254\n");
      Window_PostMessage(WM_QUIT, 0, 0);
      return 0;
    case WM_ACTIVATEAPP:
      HandleThreadMessage(message, wParam, lParam);
      g_WindowRecord.m_fHasFocus = wParam != 0;
      return 0;
    case WM_SETCURSOR:
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      if (!g_fWallpaper) {
        if (++g_MouseCaptureCount == 1) SDLWindow_CaptureMouse(true);
      }
      IO_OnMouseDown(ButtonOf(message, wParam), PointParamX(lParam), PointParamY(lParam));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
      if (!g_fWallpaper) {
        if (g_MouseCaptureCount > 0 && --g_MouseCaptureCount == 0) SDLWindow_CaptureMouse(false);
      }
      IO_OnMouseUp(ButtonOf(message, wParam), PointParamX(lParam), PointParamY(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      g_MouseCaptureCount = 0;
      return 0;
    case WM_MOUSEMOVE:
      HandleThreadMessage(message, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      if ((int16_t)HighWord(wParam) == 0) return 1;
      HandleThreadMessage(message, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (message == WM_SYSKEYDOWN && wParam == 115) return DefWindowProc(message, wParam, lParam);
      KeyMessage(wParam, lParam, true);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyMessage(wParam, lParam, false);
      return 0;
    case WM_CHAR:
      HandleThreadMessage(message, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // Alt+enter is the only key-menu command; full-screen toggling comes
      // with the display.
      if (wParam == SC_KEYMENU && lParam == 13) return 0;
      return DefWindowProc(message, wParam, lParam);
    case WM_MENUCHAR:
      return 0x10000;
    case WM_SIZING:
      g_fInSizing = true;
      return 0;
    case WM_EXITSIZEMOVE:
      if (g_fInSizing) {
        g_fInSizing = false;
        HandleThreadMessage(THREAD_EVENT_END_SIZING, 0, 0);
      }
      return 0;
    case WM_DEVICECHANGE:
      HandleThreadMessage(message, wParam, lParam);
      return 0;
    default:
      return DefWindowProc(message, wParam, lParam);
  }
}

void HandleThreadMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // The pause event of a deactivated window comes with the event
      // dispatcher.
      break;
    case WM_CLOSE:
      WndProc(WM_CLOSE, wParam, lParam);
      break;
    case WM_ACTIVATEAPP:
      IO_ClearKeyboard();
      IO_ClearMouseDevice(0);
      break;
    case WM_CHAR:
      IO_OnChar((uint32_t)wParam);
      break;
    case WM_MOUSEMOVE:
      IO_OnMouseMove(PointParamX(lParam), PointParamY(lParam));
      break;
    case WM_MOUSEWHEEL: {
      int32_t delta = (int16_t)HighWord(wParam);
      IO_SetWheelAmounts(0.0f, (float)delta / 120.0f);
      if (delta > 0) IO_OnWheelUp();
      else IO_OnWheelDown();
      break;
    }
    case WM_DEVICECHANGE:
      Joystick_CheckPresence();
      XInput_Detect();
      if (!g_fNoDirectInput) DInput_Reenumerate();
      break;
    case THREAD_EVENT_RESIZE_CHECK: {
      if (g_WindowRecord.m_fFullscreen) break;
      if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED) break;
      if (g_DisplayResetCountdown > 0) break;
      int32_t w = Window_GetWidth(), h = Window_GetHeight();
      g_fWindowResized = true;
      if (w == 0 || h == 0) {
        g_WindowNewWidth = -1;
        g_WindowNewHeight = -1;
      } else {
        g_WindowNewWidth = w;
        g_WindowNewHeight = h;
      }
      g_DisplayResetCountdown = kDisplayResetFrames;
      break;
    }
    case THREAD_EVENT_END_SIZING: {
      int32_t w = Window_GetWidth(), h = Window_GetHeight();
      g_fWindowResized = true;
      g_WindowNewWidth = w < 1 ? 1 : w;
      g_WindowNewHeight = h < 1 ? 1 : h;
      g_DisplayResetCountdown = kDisplayResetFrames;
      break;
    }
    case WM_USER:
      KeyMessage(wParam, lParam, true);
      break;
    case WM_USER + 1:
      KeyMessage(wParam, lParam, false);
      break;
    case WM_USER + 2:
      IO_OnMouseDown((int32_t)wParam, PointParamX(lParam), PointParamY(lParam));
      break;
    case WM_USER + 3:
      IO_OnMouseUp((int32_t)wParam, PointParamX(lParam), PointParamY(lParam));
      break;
    default:
      break;
  }
}

void Window_PostMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
  SDLWindow_PostMessage(message, wParam, lParam);
}

void ProcessMessages() {
  if (Thread_CurrentId() != g_MainThreadId) return;
  WindowMessage m;
  while (SDLWindow_PeekMessage(&m)) {
    if (m.message == WM_QUIT) {
      g_fRunning = false;
      g_fQuitReceived = true;
      break;
    }
    if (m.message == THREAD_EVENT_RESIZE_CHECK || m.message == THREAD_EVENT_END_SIZING ||
        (m.message >= WM_USER && m.message <= WM_USER + 3))
      HandleThreadMessage(m.message, m.wParam, m.lParam);
    else
      WndProc(m.message, m.wParam, m.lParam);
  }
}

void SetSchedulerResolution(int32_t milliseconds) {
  if (s_fSchedulerPeriodSet) EndSchedulerResolution();
  if (milliseconds <= 0) return;
  int32_t period = milliseconds < kTimerPeriodMin ? kTimerPeriodMin
                   : milliseconds > kTimerPeriodMax ? kTimerPeriodMax
                                                    : milliseconds;
  // The platform sleep has no global period to raise: the resolution is
  // the one the sleep margin works with.
  s_schedulerPeriod = period;
  s_fSchedulerPeriodSet = true;
  g_pDebugConsole->Output("Setting scheduler resolution to %d\n", period);
  s_savedSleepMargin = g_SleepMargin;
  if (period < g_SleepMargin) g_SleepMargin = period;
}

int32_t GetSchedulerResolution() { return s_fSchedulerPeriodSet ? s_schedulerPeriod : -1; }

void EndSchedulerResolution() {
  if (!s_fSchedulerPeriodSet) return;
  g_pDebugConsole->Output("Unsetting previous scheduler resolution of %d\n", s_schedulerPeriod);
  s_fSchedulerPeriodSet = false;
  g_SleepMargin = s_savedSleepMargin;
}
