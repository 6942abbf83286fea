#include "VU_Raveru/Files/IO/IO_RawInput.h"

#include <cstring>

RawInputState g_RawInput = {};

namespace {
bool ValidKey(int32_t key) { return key >= 0 && key < 256; }
bool ValidButton(int32_t button) { return button >= 1 && button < RAW_INPUT_BUTTONS; }
}  // namespace

void Input_KeyDown(int32_t key, int32_t modifiers, bool repeat) {
  if (!ValidKey(key)) return;
  g_RawInput.m_modifiers = modifiers;
  if (!g_RawInput.m_keyHeld[key]) g_RawInput.m_keyPressed[key] = true;
  g_RawInput.m_keyHeld[key] = true;
  g_RawInput.m_lastKey = key;
}

void Input_KeyUp(int32_t key, int32_t modifiers) {
  if (!ValidKey(key)) return;
  g_RawInput.m_modifiers = modifiers;
  if (g_RawInput.m_keyHeld[key]) g_RawInput.m_keyReleased[key] = true;
  g_RawInput.m_keyHeld[key] = false;
}

void Input_Char(uint32_t character) {
  if (g_RawInput.m_charCount >= RAW_INPUT_MAX_CHARS) return;
  g_RawInput.m_chars[g_RawInput.m_charCount++] = character;
}

void Input_PointerDown(int32_t button, int32_t x, int32_t y) {
  g_RawInput.m_mouseX = x;
  g_RawInput.m_mouseY = y;
  if (!ValidButton(button)) return;
  if (!g_RawInput.m_buttonHeld[button]) g_RawInput.m_buttonPressed[button] = true;
  g_RawInput.m_buttonHeld[button] = true;
  g_RawInput.m_lastButton = button;
}

void Input_PointerUp(int32_t button, int32_t x, int32_t y) {
  g_RawInput.m_mouseX = x;
  g_RawInput.m_mouseY = y;
  if (!ValidButton(button)) return;
  if (g_RawInput.m_buttonHeld[button]) g_RawInput.m_buttonReleased[button] = true;
  g_RawInput.m_buttonHeld[button] = false;
}

void Input_WheelUp(int32_t x, int32_t y) { ++g_RawInput.m_wheelUp; }
void Input_WheelDown(int32_t x, int32_t y) { ++g_RawInput.m_wheelDown; }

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
}

void IO_ClearKeyboard() {
  memset(g_RawInput.m_keyHeld, 0, sizeof(g_RawInput.m_keyHeld));
  memset(g_RawInput.m_keyPressed, 0, sizeof(g_RawInput.m_keyPressed));
  memset(g_RawInput.m_keyReleased, 0, sizeof(g_RawInput.m_keyReleased));
  g_RawInput.m_lastKey = 0;
  g_RawInput.m_modifiers = 0;
  g_RawInput.m_charCount = 0;
}

void IO_ClearMouseDevice(int32_t device) {
  if (device != 0) return;
  memset(g_RawInput.m_buttonHeld, 0, sizeof(g_RawInput.m_buttonHeld));
  memset(g_RawInput.m_buttonPressed, 0, sizeof(g_RawInput.m_buttonPressed));
  memset(g_RawInput.m_buttonReleased, 0, sizeof(g_RawInput.m_buttonReleased));
  g_RawInput.m_lastButton = 0;
  g_RawInput.m_wheelUp = 0;
  g_RawInput.m_wheelDown = 0;
}

void Input_ClearTransitions() {
  memset(g_RawInput.m_keyPressed, 0, sizeof(g_RawInput.m_keyPressed));
  memset(g_RawInput.m_keyReleased, 0, sizeof(g_RawInput.m_keyReleased));
  memset(g_RawInput.m_buttonPressed, 0, sizeof(g_RawInput.m_buttonPressed));
  memset(g_RawInput.m_buttonReleased, 0, sizeof(g_RawInput.m_buttonReleased));
  g_RawInput.m_charCount = 0;
  g_RawInput.m_wheelUp = 0;
  g_RawInput.m_wheelDown = 0;
}
