// The main window: creation, the window procedure that turns window
// messages into input-layer calls, the message pump, the scheduler
// resolution and the window utilities the rest of the runner uses.
#pragma once
#include <cstdint>

// Option bits of the general chunk that shape the window.
constexpr uint32_t WINDOW_FLAG_FULLSCREEN = 0x1;
constexpr uint32_t WINDOW_FLAG_INTERPOLATE = 0x8;  // filter textures between pixels
constexpr uint32_t WINDOW_FLAG_KEEP_ASPECT = 0x10;
constexpr uint32_t WINDOW_FLAG_SHOW_CURSOR = 0x20;
constexpr uint32_t WINDOW_FLAG_RESIZABLE = 0x40;
constexpr uint32_t WINDOW_FLAG_BORDERLESS = 0x4000;

// The window record.
struct WindowRecord {
  int32_t m_width;
  int32_t m_height;
  int32_t m_clientX;
  int32_t m_clientY;
  int32_t m_minTrackWidth;  // each applied only when > 0
  int32_t m_minTrackHeight;
  int32_t m_maxTrackWidth;
  int32_t m_maxTrackHeight;
  bool m_fHasFocus;
  bool m_fFullscreen;
  bool m_fSuppressDisplayReset;
  bool m_fBorderlessFullscreen;
};
extern WindowRecord g_WindowRecord;
// The general chunk's option flags the window is made with.
extern uint32_t g_WindowFlags;
// Id of the thread that runs the message loop.
extern uint64_t g_MainThreadId;
uint64_t Thread_CurrentId();

// Window message state.
extern int32_t g_MouseCaptureCount;
extern bool g_fInSizing;
extern bool g_fSkipNextSize;
// The new client size the frame loop reads with the window-resized flag
// (-1, -1 when a side is 0).
extern int32_t g_WindowNewWidth;
extern int32_t g_WindowNewHeight;

// Thread events of the resize path.
constexpr uint32_t THREAD_EVENT_RESIZE_CHECK = 1028;
constexpr uint32_t THREAD_EVENT_END_SIZING = 1029;
// Caption height of a bordered window.
constexpr int32_t WINDOW_CAPTION_HEIGHT = 31;

// Fits a window into the screen: too wide becomes the screen width, too
// tall the screen height less the caption; with keepAspect the other side
// is scaled in proportion.
void Window_FitToScreen(int32_t* width, int32_t* height, int32_t screenWidth, int32_t screenHeight,
                        int32_t captionHeight, bool keepAspect);

// Creates the main window with a client area of width x height.
void CreateMainWindow(int32_t width, int32_t height);
void DestroyMainWindow();
bool Window_Exists();
// window_get_visible: the main window is shown.
bool Window_IsVisible();
// The mouse cursor over the window: shown (the arrow) or hidden.
void Window_ShowCursor(bool shown);
bool Window_IsCursorShown();
int32_t Window_GetWidth();
int32_t Window_GetHeight();
int32_t Window_GetX();
int32_t Window_GetY();
// Stores a copy of the caption and sets the window title.
void Window_SetCaption(const char* text, bool force);
const char* Window_GetCaption();
void Window_BringToFront();

// The window procedure, the default procedure and the thread-message
// handler.
int64_t WndProc(uint32_t message, uint64_t wParam, int64_t lParam);
int64_t DefWindowProc(uint32_t message, uint64_t wParam, int64_t lParam);
void HandleThreadMessage(uint32_t message, uint64_t wParam, int64_t lParam);
// Posts a message to the window's queue (WM_QUIT ends the loop).
void Window_PostMessage(uint32_t message, uint64_t wParam, int64_t lParam);
// On the main thread only: takes every pending message; WM_QUIT clears
// the running flag, sets quit-received and ends the pumping.
void ProcessMessages();

// Scheduler resolution (milliseconds; -1 when none is set).
void SetSchedulerResolution(int32_t milliseconds);
int32_t GetSchedulerResolution();
// Ends the resolution in force (WinMain's last step).
void EndSchedulerResolution();
