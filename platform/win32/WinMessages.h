// Window message numbers and packing helpers of the runner's window
// procedure. The SDL layer produces these from its events.
#pragma once
#include <cstdint>

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_SETCURSOR = 0x0020;
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr uint32_t WM_NCACTIVATE = 0x0086;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_MENUCHAR = 0x0120;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
constexpr uint32_t WM_SIZING = 0x0214;
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr uint32_t WM_DEVICECHANGE = 0x0219;
constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
constexpr uint32_t WM_USER = 0x0400;

// WM_SIZE kinds.
constexpr uint64_t SIZE_RESTORED = 0;
constexpr uint64_t SIZE_MINIMIZED = 1;
constexpr uint64_t SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND key-menu command.
constexpr uint64_t SC_KEYMENU = 0xF100;

// Key-message lParam bits.
constexpr int64_t KEY_EXTENDED_BIT = 1 << 24;
constexpr int64_t KEY_REPEAT_BIT = 1 << 30;

// One message of the window's queue.
struct WindowMessage {
  uint32_t message;
  uint64_t wParam;
  int64_t lParam;
};

inline int64_t MakePointParam(int32_t x, int32_t y) {
  return (int64_t)(uint32_t)((x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16));
}
inline int32_t PointParamX(int64_t l) { return (int16_t)(l & 0xFFFF); }
inline int32_t PointParamY(int64_t l) { return (int16_t)((l >> 16) & 0xFFFF); }
inline uint32_t LowWord(uint64_t w) { return (uint32_t)(w & 0xFFFF); }
inline uint32_t HighWord(uint64_t w) { return (uint32_t)((w >> 16) & 0xFFFF); }
