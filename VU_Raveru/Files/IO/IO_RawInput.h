// Keyboard and mouse input from window messages. The message handlers
// write a pending copy of the input state; once a frame the input step
// moves it into the frame copy (IO_Input.h) that scripts and the input
// events read, so that the input stays the same for the whole frame. All
// of it runs on the game thread.
#pragma once
#include <cstdint>

constexpr int32_t IO_STRING_CHARS = 1024;
// The typed text restarts when its length reaches this.
constexpr int32_t IO_STRING_RESTART = 1023;
constexpr int32_t IO_POINTER_SLOTS = 10;
constexpr int32_t IO_PENDING_BUTTONS = 5;  // 1 left, 2 right, 3 middle, 4 and 5 extra
constexpr int32_t TOUCH_POINTS = 128;

// One pointer record of the virtual-key touch table (20 bytes).
struct TouchPoint {
  int32_t m_state;  // 0 free; top bit set: a press not yet tested
  int32_t m_x;
  int32_t m_y;
  int32_t m_value;
  int32_t m_pointerId;  // -1 none
};
constexpr int32_t TOUCH_STATE_DOWN = (int32_t)0x80000003u;
constexpr int32_t TOUCH_STATE_MOVED = (int32_t)0x80000002u;

// A pointer slot of the window: the mouse (pointer id 0) or a touch.
struct PointerSlot {
  uint32_t m_state;  // bit 31 while in use
  int32_t m_x, m_y;  // window coordinates
  int32_t m_spare;
  int32_t m_pointerId;
};
constexpr uint32_t POINTER_SLOT_IN_USE = 0x80000000u;
constexpr uint32_t POINTER_SLOT_MOVED = 0x80000002u;
constexpr uint32_t POINTER_SLOT_PRESSED = 0x80000003u;
// Pointer-button words: bit 0 the primary button held; bit 29 a marker that
// every transfer clears.
constexpr uint32_t POINTER_BUTTON_PRIMARY = 0x1u;
constexpr uint32_t POINTER_BUTTON_MARKER = 0x20000000u;

// The pending copy. Key arrays are indexed by key code after the key map,
// mouse arrays by button - 1. The typed text's length counter is the frame
// copy's (g_IO.m_stringLength), one value for both.
struct IOPendingInput {
  uint8_t m_keyHeld[256];
  uint8_t m_keyPressed[256];
  uint8_t m_keyReleased[256];
  int32_t m_key;          // keyboard_key
  int32_t m_lastKey;      // keyboard_lastkey
  int32_t m_previousKey;  // the current key before the last key went down
  uint32_t m_lastChar;    // keyboard_lastchar
  uint32_t m_string[IO_STRING_CHARS + 1];
  int32_t m_mouseButton;
  int32_t m_mouseLastButton;
  uint8_t m_mouseHeld[IO_PENDING_BUTTONS];
  uint8_t m_mousePressed[IO_PENDING_BUTTONS];
  uint8_t m_mouseReleased[IO_PENDING_BUTTONS];
  uint8_t m_wheelUp;
  uint8_t m_wheelDown;
  float m_wheelH;  // always 0
  float m_wheelV;  // wheel delta / 120
  int32_t m_mouseX, m_mouseY;
  uint32_t m_pointerButtons[IO_POINTER_SLOTS];
  uint32_t m_pointerButtonsPrevious[IO_POINTER_SLOTS];
  PointerSlot m_slots[IO_POINTER_SLOTS];
  // The virtual-key touch table.
  TouchPoint m_touch[TOUCH_POINTS];
  // The first transfer takes the frame copy as its start.
  bool m_fInitialised;
};
extern IOPendingInput g_PendingInput;

// Whether the system holds a key (the high bit of its key state): the left
// and right shift keys (160, 161) from the modifier state, other keys as
// the window has seen them. Tests put their own in.
extern bool (*g_pIO_SystemKeyDown)(int32_t key);

// Message handlers ---------------------------------------------------------
void IO_OnKeyDown(int32_t key, bool repeat);
void IO_OnKeyUp(int32_t key);
// A UTF-16 code unit of WM_CHAR: backspace removes a character, codes from
// 32 up are typed, other control codes only become the last character.
void IO_OnChar(uint32_t character);
// Button 1..5 at a window position.
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();
// WM_MOUSEWHEEL's amounts (horizontal always 0) and WM_MOUSEMOVE.
void IO_SetWheelAmounts(float horizontal, float vertical);
void IO_OnMouseMove(int32_t x, int32_t y);
// Lets go of every held mouse button (the window lost the focus).
void IO_ReleaseAllButtons();

// The once-a-frame move of the pending copy into the frame copy.
void IO_UpdateFromWindow();

// Pending halves of the frame-state clears (they call them).
void IO_ClearPendingKeyboard();
void IO_ClearPendingKey(int32_t key);
void IO_ClearPendingMouse();
void IO_ClearPendingButton(int32_t button);
// Back to the state of a new run (IO_Init).
void IO_ResetPending();

// The frame-state clears, declared here too for the window's handling.
void IO_ClearKeyboard();
void IO_ClearMouseDevice(int32_t device);
