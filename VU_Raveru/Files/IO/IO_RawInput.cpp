#include "VU_Raveru/Files/IO/IO_RawInput.h"

#include <cstring>

#include "VU_Raveru/Files/IO/IO_Input.h"

RawInputState g_RawInput = {};

namespace {
bool ValidButton(int32_t button) { return button >= 1 && button < RAW_INPUT_BUTTONS; }
}  // namespace

void Input_KeyDown(int32_t key, int32_t modifiers, bool repeat) {
  (void)repeat;
  if (key < 0 || key > 255) return;
  key = IO_GetKeyMap(key);
  if (key < 0 || key > 255) return;
  g_RawInput.m_modifiers = modifiers;
  if (!g_RawInput.m_keyHeld[key]) g_RawInput.m_keyPressed[key] = true;
  g_RawInput.m_keyHeld[key] = true;
  g_RawInput.m_key = key;
  g_RawInput.m_lastKey = key;
}

void Input_KeyUp(int32_t key, int32_t modifiers) {
  if (key < 0 || key > 255) return;
  key = IO_GetKeyMap(key);
  if (key < 0 || key > 255) return;
  g_RawInput.m_modifiers = modifiers;
  if (g_RawInput.m_keyHeld[key]) g_RawInput.m_keyReleased[key] = true;
  g_RawInput.m_keyHeld[key] = false;
  if (g_RawInput.m_key == key) g_RawInput.m_key = 0;
}

void Input_Char(uint32_t character) {
  g_RawInput.m_lastChar = character;
  if (character == 8) {
    if (g_RawInput.m_stringLength > 0) g_RawInput.m_string[--g_RawInput.m_stringLength] = 0;
    return;
  }
  if (character < 32 || character == 127) return;
  if (g_RawInput.m_stringLength >= IO_STRING_CHARS) {
    // Full: the oldest character makes room.
    memmove(g_RawInput.m_string, g_RawInput.m_string + 1, (IO_STRING_CHARS - 1) * sizeof(uint32_t));
    g_RawInput.m_stringLength = IO_STRING_CHARS - 1;
  }
  g_RawInput.m_string[g_RawInput.m_stringLength++] = character;
  g_RawInput.m_string[g_RawInput.m_stringLength] = 0;
}

void Input_PointerDown(int32_t button, int32_t x, int32_t y) {
  g_RawInput.m_mouseX = x;
  g_RawInput.m_mouseY = y;
  if (!ValidButton(button)) return;
  if (!g_RawInput.m_buttonHeld[button]) g_RawInput.m_buttonPressed[button] = true;
  g_RawInput.m_buttonHeld[button] = true;
  g_RawInput.m_button = button;
  g_RawInput.m_lastButton = button;
}

void Input_PointerUp(int32_t button, int32_t x, int32_t y) {
  g_RawInput.m_mouseX = x;
  g_RawInput.m_mouseY = y;
  if (!ValidButton(button)) return;
  if (g_RawInput.m_buttonHeld[button]) g_RawInput.m_buttonReleased[button] = true;
  g_RawInput.m_buttonHeld[button] = false;
  if (g_RawInput.m_button == button) g_RawInput.m_button = 0;
}

void Input_WheelUp(int32_t, int32_t) { ++g_RawInput.m_wheelUp; }
void Input_WheelDown(int32_t, int32_t) { ++g_RawInput.m_wheelDown; }

void Input_MousePosition(int32_t x, int32_t y) {
  g_RawInput.m_mouseX = x;
  g_RawInput.m_mouseY = y;
}

void Input_ReleaseAllButtons() {
  for (int32_t b = 1; b < RAW_INPUT_BUTTONS; ++b)
    if (g_RawInput.m_buttonHeld[b]) {
      g_RawInput.m_buttonHeld[b] = false;
      g_RawInput.m_buttonReleased[b] = true;
    }
  g_RawInput.m_button = 0;
}

void Input_ClearTransitions() {
  memset(g_RawInput.m_keyPressed, 0, sizeof(g_RawInput.m_keyPressed));
  memset(g_RawInput.m_keyReleased, 0, sizeof(g_RawInput.m_keyReleased));
  memset(g_RawInput.m_buttonPressed, 0, sizeof(g_RawInput.m_buttonPressed));
  memset(g_RawInput.m_buttonReleased, 0, sizeof(g_RawInput.m_buttonReleased));
  g_RawInput.m_wheelUp = 0;
  g_RawInput.m_wheelDown = 0;
}

void Input_ClearRawKeyboard() {
  memset(g_RawInput.m_keyHeld, 0, sizeof(g_RawInput.m_keyHeld));
  memset(g_RawInput.m_keyPressed, 0, sizeof(g_RawInput.m_keyPressed));
  memset(g_RawInput.m_keyReleased, 0, sizeof(g_RawInput.m_keyReleased));
  g_RawInput.m_key = 0;
  g_RawInput.m_lastKey = 0;
  g_RawInput.m_lastChar = 0;
  memset(g_RawInput.m_string, 0, sizeof(g_RawInput.m_string));
  g_RawInput.m_stringLength = 0;
  g_RawInput.m_modifiers = 0;
}

void Input_ClearRawKey(int32_t key) {
  if (key < 0 || key > 255) return;
  g_RawInput.m_keyHeld[key] = g_RawInput.m_keyPressed[key] = g_RawInput.m_keyReleased[key] = false;
}

void Input_ClearRawMouse() {
  memset(g_RawInput.m_buttonHeld, 0, sizeof(g_RawInput.m_buttonHeld));
  memset(g_RawInput.m_buttonPressed, 0, sizeof(g_RawInput.m_buttonPressed));
  memset(g_RawInput.m_buttonReleased, 0, sizeof(g_RawInput.m_buttonReleased));
  g_RawInput.m_button = 0;
  g_RawInput.m_lastButton = 0;
  g_RawInput.m_wheelUp = 0;
  g_RawInput.m_wheelDown = 0;
}

void Input_ClearRawButton(int32_t button) {
  // Cleared without a release, so the next frame reports none.
  if (!ValidButton(button)) return;
  g_RawInput.m_buttonHeld[button] = g_RawInput.m_buttonPressed[button] = g_RawInput.m_buttonReleased[button] = false;
  if (g_RawInput.m_button == button) g_RawInput.m_button = 0;
}
