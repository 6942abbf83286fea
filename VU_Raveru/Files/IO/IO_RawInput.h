// Raw input that the window's message handling collects between frames;
// the frame's input step copies it into the keyboard and mouse state.
#pragma once
#include <cstdint>

// Modifier bits of key messages.
constexpr int32_t INPUT_MOD_SHIFT = 1;
constexpr int32_t INPUT_MOD_ALT = 2;
constexpr int32_t INPUT_MOD_CONTROL = 4;

constexpr int32_t RAW_INPUT_BUTTONS = 6;  // 1 left, 2 right, 3 middle, 4 and 5 extra
constexpr int32_t IO_STRING_CHARS = 1024;
constexpr int32_t TOUCH_POINTS = 128;

// One pointer record of the window (20 bytes).
struct TouchPoint {
  int32_t m_state;  // 0 free; top bit set: a press not yet tested
  int32_t m_x;
  int32_t m_y;
  int32_t m_value;
  int32_t m_pointerId;  // -1 none
};
constexpr int32_t TOUCH_STATE_DOWN = (int32_t)0x80000003u;
constexpr int32_t TOUCH_STATE_MOVED = (int32_t)0x80000002u;

struct RawInputState {
  bool m_keyHeld[256];
  bool m_keyPressed[256];   // went down since the last copy
  bool m_keyReleased[256];  // went up since the last copy
  int32_t m_key;            // raw copy of keyboard_key
  int32_t m_lastKey;        // raw copy of keyboard_lastkey
  uint32_t m_lastChar;      // raw copy of keyboard_lastchar
  uint32_t m_string[IO_STRING_CHARS + 1];  // raw copy of keyboard_string
  int32_t m_stringLength;
  int32_t m_modifiers;
  bool m_buttonHeld[RAW_INPUT_BUTTONS];
  bool m_buttonPressed[RAW_INPUT_BUTTONS];
  bool m_buttonReleased[RAW_INPUT_BUTTONS];
  int32_t m_button;      // raw copy of mouse_button (device 0)
  int32_t m_lastButton;  // raw copy of mouse_lastbutton (device 0)
  int32_t m_wheelUp;
  int32_t m_wheelDown;
  float m_wheelAmount;  // delta / 120 of the last wheel message
  int32_t m_mouseX;     // client coordinates
  int32_t m_mouseY;
  TouchPoint m_touch[TOUCH_POINTS];
};
extern RawInputState g_RawInput;

// Key code after the key map; the modifiers are kept for the events.
void Input_KeyDown(int32_t key, int32_t modifiers, bool repeat);
void Input_KeyUp(int32_t key, int32_t modifiers);
// Typed character: becomes the last character and joins keyboard_string
// (backspace removes the last character; other control codes only set the
// last character).
void Input_Char(uint32_t character);
// Button 1..5 of pointer device 0.
void Input_PointerDown(int32_t button, int32_t x, int32_t y);
void Input_PointerUp(int32_t button, int32_t x, int32_t y);
void Input_WheelUp(int32_t x, int32_t y);
void Input_WheelDown(int32_t x, int32_t y);
void Input_MousePosition(int32_t x, int32_t y);
// Releases every held button of every pointer device (focus lost).
void Input_ReleaseAllButtons();
// Forgets the transitions once the frame took them.
void Input_ClearTransitions();
// Raw halves of the clears (the frame-state clears call them).
void Input_ClearRawKeyboard();
void Input_ClearRawKey(int32_t key);
void Input_ClearRawMouse();
void Input_ClearRawButton(int32_t button);

// The frame-state clears, declared here too for the window's handling.
void IO_ClearKeyboard();
void IO_ClearMouseDevice(int32_t device);
