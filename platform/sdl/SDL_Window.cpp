#include "platform/sdl/SDL_Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/win32/WinMessages.h"

namespace {
bool s_videoStarted = false;
bool s_offscreen = false;
SDL_Window* s_pWindow = nullptr;
std::deque<WindowMessage> s_pending;

bool HasDisplay() {
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool StartDriver(const char* driver) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver ? driver : "");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return false;
}

void Push(uint32_t message, uint64_t wParam, int64_t lParam) { s_pending.push_back({message, wParam, lParam}); }

// Decodes UTF-8 text into code points, one WM_CHAR each.
void PushText(const char* text) {
  const unsigned char* p = (const unsigned char*)text;
  while (*p) {
    uint32_t c = *p++;
    int more = 0;
    if (c >= 0xF0) { c &= 0x07; more = 3; }
    else if (c >= 0xE0) { c &= 0x0F; more = 2; }
    else if (c >= 0xC0) { c &= 0x1F; more = 1; }
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) c = (c << 6) | (*p++ & 0x3F);
    if (more == 0) Push(WM_CHAR, c, 1);
  }
}

uint64_t ButtonDownMessage(uint8_t button, uint32_t* message, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: *message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; return 0;
    case SDL_BUTTON_RIGHT: *message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; return 0;
    case SDL_BUTTON_MIDDLE: *message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; return 0;
    case SDL_BUTTON_X1: *message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; return (uint64_t)1 << 16;
    case SDL_BUTTON_X2: *message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; return (uint64_t)2 << 16;
    default: *message = 0; return 0;
  }
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Push(WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: Push(WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push(WM_ACTIVATEAPP, 1, 0);
          Push(WM_ACTIVATE, 1, 0);
          Push(WM_SETFOCUS, 0, 0);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Push(WM_ACTIVATE, 0, 0);
          Push(WM_ACTIVATEAPP, 0, 0);
          Push(WM_KILLFOCUS, 0, 0);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          uint32_t flags = s_pWindow ? SDL_GetWindowFlags(s_pWindow) : 0;
          uint64_t kind = (flags & SDL_WINDOW_MINIMIZED)   ? SIZE_MINIMIZED
                          : (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
          Push(WM_SIZE, kind, MakePointParam(e.window.data1, e.window.data2));
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: Push(WM_SIZE, SIZE_MINIMIZED, 0); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int32_t vk = SDLWindow_VirtualKey(e.key.keysym.sym, e.key.keysym.scancode);
      if (vk == 0) break;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      bool down = e.type == SDL_KEYDOWN;
      uint32_t message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      int64_t l = 1;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_RCTRL: case SDL_SCANCODE_RALT: case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_INSERT: case SDL_SCANCODE_DELETE: case SDL_SCANCODE_HOME: case SDL_SCANCODE_END:
        case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_LEFT: case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_UP: case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_ENTER: case SDL_SCANCODE_KP_DIVIDE:
          l |= KEY_EXTENDED_BIT;
          break;
        default: break;
      }
      if (down && e.key.repeat) l |= KEY_REPEAT_BIT;
      if (!down) l |= (int64_t)3 << 30;
      Push(message, (uint64_t)vk, l);
      // Control characters that SDL sends no text for.
      if (down && (vk == 8 || vk == 9 || vk == 13 || vk == 27)) Push(WM_CHAR, (uint64_t)vk, 1);
      break;
    }
    case SDL_TEXTINPUT: PushText(e.text.text); break;
    case SDL_MOUSEMOTION: Push(WM_MOUSEMOVE, 0, MakePointParam(e.motion.x, e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint32_t message;
      uint64_t w = ButtonDownMessage(e.button.button, &message, e.type == SDL_MOUSEBUTTONDOWN);
      if (message) Push(message, w, MakePointParam(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.y == 0) break;
      int32_t delta = e.wheel.y * 120;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // Client coordinates, as every other mouse message.
      Push(WM_MOUSEWHEEL, (uint64_t)(uint16_t)(int16_t)delta << 16, MakePointParam(x, y));
      break;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: Push(WM_DEVICECHANGE, 7, 0); break;
    default: break;
  }
}
}  // namespace

bool SDLWindow_Start(bool headless) {
  if (s_videoStarted) return true;
  if (!headless && HasDisplay() && StartDriver(nullptr)) {
    s_offscreen = false;
  } else if (StartDriver("offscreen")) {
    s_offscreen = true;
  } else if (StartDriver("dummy")) {
    s_offscreen = true;
  } else {
    return false;
  }
  s_videoStarted = true;
  return true;
}

const char* SDLWindow_DriverName() {
  const char* name = s_videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

bool SDLWindow_IsOffscreen() { return s_offscreen; }

bool SDLWindow_GetScreenSize(int32_t* width, int32_t* height) {
  SDL_DisplayMode mode;
  if (!s_videoStarted || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  *width = mode.w;
  *height = mode.h;
  return true;
}

bool SDLWindow_Create(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style) {
  if (!s_videoStarted || s_pWindow) return false;
  uint32_t flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (style & SDLWINDOW_RESIZABLE) flags |= SDL_WINDOW_RESIZABLE;
  if (style & SDLWINDOW_BORDERLESS) flags |= SDL_WINDOW_BORDERLESS;
  if (style & SDLWINDOW_FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  s_pWindow = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
  if (!s_pWindow) return false;
  SDL_StartTextInput();
  return true;
}

bool SDLWindow_Exists() { return s_pWindow != nullptr; }

void SDLWindow_Destroy() {
  if (!s_pWindow) return;
  SDL_StopTextInput();
  SDL_DestroyWindow(s_pWindow);
  s_pWindow = nullptr;
}

void SDLWindow_SetTitle(const char* title) {
  if (s_pWindow) SDL_SetWindowTitle(s_pWindow, title ? title : "");
}

void SDLWindow_GetClientSize(int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (s_pWindow) SDL_GetWindowSize(s_pWindow, &w, &h);
  *width = w;
  *height = h;
}

void SDLWindow_SetMinimumSize(int32_t width, int32_t height) {
  if (s_pWindow) SDL_SetWindowMinimumSize(s_pWindow, width, height);
}

void SDLWindow_SetMaximumSize(int32_t width, int32_t height) {
  if (s_pWindow) SDL_SetWindowMaximumSize(s_pWindow, width, height);
}

void SDLWindow_Raise() {
  if (s_pWindow) {
    SDL_ShowWindow(s_pWindow);
    SDL_RaiseWindow(s_pWindow);
  }
}

void SDLWindow_ShowCursor(bool shown) {
  if (s_videoStarted) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SDLWindow_CaptureMouse(bool on) {
  if (s_videoStarted) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

void SDLWindow_SetFullscreen(bool on) {
  if (s_pWindow) SDL_SetWindowFullscreen(s_pWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SDLWindow_Stop() {
  SDLWindow_Destroy();
  s_pending.clear();
  if (s_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  s_videoStarted = false;
  s_offscreen = false;
}

bool SDLWindow_PeekMessage(WindowMessage* message) {
  if (s_pending.empty() && s_videoStarted) {
    SDL_Event e;
    while (s_pending.empty() && SDL_PollEvent(&e)) Translate(e);
  }
  if (s_pending.empty()) return false;
  *message = s_pending.front();
  s_pending.pop_front();
  return true;
}

void SDLWindow_PostMessage(uint32_t message, uint64_t wParam, int64_t lParam) { Push(message, wParam, lParam); }

int32_t SDLWindow_VirtualKey(int32_t sym, int32_t scancode) {
  if (sym >= 'a' && sym <= 'z') return sym - 'a' + 'A';
  if (sym >= '0' && sym <= '9') return sym;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return 112 + (scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return 97 + (scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    case SDL_SCANCODE_KP_ENTER: return 13;
    default: break;
  }
  switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_PRINTSCREEN: return 44;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LGUI: return 91;
    case SDLK_RGUI: return 92;
    case SDLK_APPLICATION: return 93;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

bool SDLWindow_IsVisible() { return s_pWindow && (SDL_GetWindowFlags(s_pWindow) & SDL_WINDOW_SHOWN) != 0; }
