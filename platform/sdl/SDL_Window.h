// The main window over SDL2: a real window when a display exists, SDL's
// offscreen video driver otherwise (and in headless runs). Events come out
// as window messages (platform/win32/WinMessages.h).
#pragma once
#include <cstdint>

struct WindowMessage;

// Starts SDL's video; headless runs and machines without a display get the
// offscreen driver. False when no driver starts.
bool SDLWindow_Start(bool headless);
// The video driver in use ("x11", "wayland", "offscreen"...), or "".
const char* SDLWindow_DriverName();
bool SDLWindow_IsOffscreen();
// Size of the primary display; false when unknown.
bool SDLWindow_GetScreenSize(int32_t* width, int32_t* height);

// Window styles the runner asks for.
constexpr uint32_t SDLWINDOW_RESIZABLE = 0x1;
constexpr uint32_t SDLWINDOW_BORDERLESS = 0x2;
constexpr uint32_t SDLWINDOW_FULLSCREEN = 0x4;

// Creates the one window (client size width x height at x, y); false on
// failure.
bool SDLWindow_Create(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style);
bool SDLWindow_Exists();
// The window exists and is shown.
bool SDLWindow_IsVisible();
void SDLWindow_Destroy();
void SDLWindow_SetTitle(const char* title);
void SDLWindow_GetClientSize(int32_t* width, int32_t* height);
void SDLWindow_SetMinimumSize(int32_t width, int32_t height);
void SDLWindow_SetMaximumSize(int32_t width, int32_t height);
void SDLWindow_Raise();
void SDLWindow_ShowCursor(bool shown);
void SDLWindow_CaptureMouse(bool on);
void SDLWindow_SetFullscreen(bool on);
// Stops SDL's video (after the window is gone).
void SDLWindow_Stop();

// Takes the next window message; false when none is pending. A key press
// with text gives its key message and then one WM_CHAR per character.
bool SDLWindow_PeekMessage(WindowMessage* message);
// Queues a message as if the window had received it (the quit path posts
// WM_QUIT this way).
void SDLWindow_PostMessage(uint32_t message, uint64_t wParam, int64_t lParam);

// Windows virtual-key code of an SDL key code (0 for keys without one).
int32_t SDLWindow_VirtualKey(int32_t sdlKeycode, int32_t sdlScancode);
