#include "VU_Raveru/Files/IO/IO_RawInput.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "VU_Raveru/Files/IO/IO_Input.h"

IOPendingInput g_PendingInput = {};

namespace {
constexpr int32_t kLeftShift = 160, kRightShift = 161;

IOPendingInput& P() { return g_PendingInput; }

bool ValidButton(int32_t button) { return button >= 1 && button <= IO_PENDING_BUTTONS; }

// The key code after the key map, or -1 for codes past 255.
int32_t MappedKey(int32_t key) {
  int32_t code = IO_GetKeyMap(key);
  return code >= 0 && code <= 255 ? code : -1;
}

bool SystemKeyDown(int32_t key) {
  if (key == kLeftShift) return (SDL_GetModState() & KMOD_LSHIFT) != 0;
  if (key == kRightShift) return (SDL_GetModState() & KMOD_RSHIFT) != 0;
  return key >= 0 && key < 256 && P().m_keyHeld[key];
}

}  // namespace

bool (*g_pIO_SystemKeyDown)(int32_t key) = SystemKeyDown;

// ---------------------------------------------------------------------------
// Handlers

void IO_OnKeyDown(int32_t key, bool repeat) {
  const int32_t code = MappedKey(key);
  if (code < 0) return;
  IOPendingInput& p = P();
  p.m_previousKey = p.m_key;
  p.m_key = code;
  p.m_lastKey = code;
  if (!p.m_keyHeld[code] && !repeat) p.m_keyPressed[code] = 1;
  p.m_keyHeld[code] = 1;
}

void IO_OnKeyUp(int32_t key) {
  const int32_t code = MappedKey(key);
  if (code < 0) return;
  IOPendingInput& p = P();
  if (code == p.m_key) {
    const int32_t previous = p.m_previousKey;
    const bool stillHeld = previous >= 0 && previous < 256 && p.m_keyHeld[previous];
    p.m_key = stillHeld && previous != code ? previous : 0;
  }
  if (p.m_keyHeld[code]) {
    p.m_keyHeld[code] = 0;
    p.m_keyReleased[code] = 1;
  }
}

void IO_OnChar(uint32_t character) {
  IOPendingInput& p = P();
  int32_t& length = g_IO.m_stringLength;
  p.m_lastChar = character;
  if (length >= IO_STRING_RESTART) {
    // The text starts again from its newest character.
    p.m_string[0] = p.m_string[length - 1];
    length = 1;
  }
  if (character == 8) {
    if (length > 0 && p.m_string[0] != 0) --length;
  } else if (character >= 32) {
    p.m_string[length++] = character;
  }
  p.m_string[length] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y) {
  if (!ValidButton(button)) return;
  IOPendingInput& p = P();
  p.m_mouseButton = p.m_mouseLastButton = button;
  if (!p.m_mouseHeld[button - 1]) p.m_mousePressed[button - 1] = 1;
  p.m_mouseHeld[button - 1] = 1;
  if (button != 1) return;
  for (int32_t i = 0; i < IO_POINTER_SLOTS; ++i) {
    PointerSlot& slot = p.m_slots[i];
    if (slot.m_state & POINTER_SLOT_IN_USE) continue;
    slot.m_x = x;
    slot.m_y = y;
    slot.m_pointerId = 0;
    slot.m_state = POINTER_SLOT_PRESSED;
    p.m_pointerButtons[i] = POINTER_BUTTON_PRIMARY;
    return;
  }
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y) {
  if (!ValidButton(button)) return;
  IOPendingInput& p = P();
  p.m_mouseButton = 0;
  // A button that mouse_clear let go of is not released again.
  if (p.m_mouseHeld[button - 1]) p.m_mouseReleased[button - 1] = 1;
  p.m_mouseHeld[button - 1] = 0;
  p.m_mousePressed[button - 1] = 0;
  if (button != 1) return;
  for (int32_t i = 0; i < IO_POINTER_SLOTS; ++i) {
    PointerSlot& slot = p.m_slots[i];
    if (!(slot.m_state & POINTER_SLOT_IN_USE) || slot.m_pointerId != 0) continue;
    slot.m_x = x;
    slot.m_y = y;
    slot.m_state = 0;
    p.m_pointerButtons[i] = 0;
    return;
  }
}

void IO_OnWheelUp() { P().m_wheelUp = 1; }
void IO_OnWheelDown() { P().m_wheelDown = 1; }

void IO_SetWheelAmounts(float horizontal, float vertical) {
  P().m_wheelH = horizontal;
  P().m_wheelV = vertical;
}

void IO_OnMouseMove(int32_t x, int32_t y) {
  P().m_mouseX = x;
  P().m_mouseY = y;
}

void IO_ReleaseAllButtons() {
  for (int32_t b = 1; b <= IO_PENDING_BUTTONS; ++b)
    if (P().m_mouseHeld[b - 1]) IO_OnMouseUp(b, P().m_mouseX, P().m_mouseY);
}

// ---------------------------------------------------------------------------
// Clears

void IO_ClearPendingKeyboard() {
  IOPendingInput& p = P();
  memset(p.m_keyHeld, 0, sizeof(p.m_keyHeld));
  memset(p.m_keyPressed, 0, sizeof(p.m_keyPressed));
  memset(p.m_keyReleased, 0, sizeof(p.m_keyReleased));
  p.m_key = p.m_lastKey = p.m_previousKey = 0;
  p.m_lastChar = 0;
  memset(p.m_string, 0, sizeof(p.m_string));
}

void IO_ClearPendingKey(int32_t key) {
  if (key < 0 || key > 255) return;
  P().m_keyHeld[key] = P().m_keyPressed[key] = P().m_keyReleased[key] = 0;
}

void IO_ClearPendingMouse() {
  IOPendingInput& p = P();
  memset(p.m_mouseHeld, 0, sizeof(p.m_mouseHeld));
  memset(p.m_mousePressed, 0, sizeof(p.m_mousePressed));
  memset(p.m_mouseReleased, 0, sizeof(p.m_mouseReleased));
  p.m_mouseButton = p.m_mouseLastButton = 0;
  p.m_wheelUp = p.m_wheelDown = 0;
  // The mouse's pointer slot lets go too, without a release.
  for (int32_t i = 0; i < IO_POINTER_SLOTS; ++i)
    if (p.m_slots[i].m_pointerId == 0) {
      p.m_slots[i].m_state = 0;
      p.m_pointerButtons[i] = p.m_pointerButtonsPrevious[i] = 0;
    }
}

void IO_ClearPendingButton(int32_t button) {
  // Cleared without a release, so the next frame reports none.
  if (!ValidButton(button)) return;
  IOPendingInput& p = P();
  p.m_mouseHeld[button - 1] = p.m_mousePressed[button - 1] = p.m_mouseReleased[button - 1] = 0;
  if (p.m_mouseButton == button) p.m_mouseButton = 0;
  if (button != 1) return;
  for (int32_t i = 0; i < IO_POINTER_SLOTS; ++i)
    if (p.m_slots[i].m_pointerId == 0 && (p.m_slots[i].m_state & POINTER_SLOT_IN_USE)) {
      p.m_slots[i].m_state = 0;
      p.m_pointerButtons[i] = p.m_pointerButtonsPrevious[i] = 0;
    }
}

void IO_ResetPending() {
  g_PendingInput = {};
  for (TouchPoint& t : g_PendingInput.m_touch) t.m_pointerId = -1;
}
