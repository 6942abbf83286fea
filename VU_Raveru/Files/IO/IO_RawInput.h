// Raw input that the window's message handling collects between frames;
// the frame's input step copies it into the keyboard and mouse state.
#pragma once
#include <cstdint>

// Modifier bits of key messages.
constexpr int32_t INPUT_MOD_SHIFT = 1;
constexpr int32_t INPUT_MOD_ALT = 2;
constexpr int32_t INPUT_MOD_CONTROL = 4;

constexpr int32_t RAW_INPUT_MAX_CHARS = 64;
constexpr int32_t RAW_INPUT_BUTTONS = 6;  // 1 left, 2 right, 3 middle, 4 and 5 extra

struct RawInputState {
  bool m_keyHeld[256];
  bool m_keyPressed[256];   // went down since the last copy
  bool m_keyReleased[256];  // went up since the last copy
  int32_t m_lastKey;
  int32_t m_modifiers;
  uint32_t m_chars[RAW_INPUT_MAX_CHARS];  // text input since the last copy
  int32_t m_charCount;
  bool m_buttonHeld[RAW_INPUT_BUTTONS];
  bool m_buttonPressed[RAW_INPUT_BUTTONS];
  bool m_buttonReleased[RAW_INPUT_BUTTONS];
  int32_t m_lastButton;
  int32_t m_wheelUp;
  int32_t m_wheelDown;
  float m_wheelAmount;  // delta / 120 of the last wheel message
  int32_t m_mouseX;     // client coordinates
  int32_t m_mouseY;
};
extern RawInputState g_RawInput;

void Input_KeyDown(int32_t key, int32_t modifiers, bool repeat);
void Input_KeyUp(int32_t key, int32_t modifiers);
// Appends a character to the text input (dropped when the buffer is full).
void Input_Char(uint32_t character);
// Button 1..5 of pointer device 0.
void Input_PointerDown(int32_t button, int32_t x, int32_t y);
void Input_PointerUp(int32_t button, int32_t x, int32_t y);
void Input_WheelUp(int32_t x, int32_t y);
void Input_WheelDown(int32_t x, int32_t y);
void Input_MousePosition(int32_t x, int32_t y);
// Releases every held button of every pointer device (focus lost).
void Input_ReleaseAllButtons();
// Empties the keyboard state, and the state of a mouse device.
void IO_ClearKeyboard();
void IO_ClearMouseDevice(int32_t device);
// Forgets the transitions and text once the frame took them.
void Input_ClearTransitions();
