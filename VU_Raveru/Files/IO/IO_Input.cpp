#include "VU_Raveru/Files/IO/IO_Input.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Buffer/Buffer.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_UTF8.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/IO_GUI.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/Room/Room_Table.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Window.h"

namespace {
// The key map starts as the identity, before IO_Init too.
IOFrameState InitialState() {
  IOFrameState state = {};
  for (int32_t i = 0; i < 256; ++i) state.m_keyMap[i] = i;
  return state;
}
}  // namespace

IOFrameState g_IO = InitialState();
VirtualKey* g_pVirtualKeys = nullptr;
int32_t g_VirtualKeyCount = 0;
uint32_t g_VirtualKeyPrevMask = 0;
void (*g_pIO_QueueSystemEvent)(int32_t mapIndex) = nullptr;

namespace {
const char kSource[] = "IO_Input.cpp";

FILE* g_pFrameDump = nullptr;
char g_KeyboardStringText[1025 * 4 + 1];

bool ValidKey(int32_t key) { return key >= 0 && key < 256; }
bool ValidDevice(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES; }
bool ValidButton(int32_t button) { return button >= 1 && button <= IO_MOUSE_BUTTONS; }
int32_t MouseSlot(int32_t button, int32_t device) { return device * IO_MOUSE_BUTTONS + button - 1; }

void SetString(const uint32_t* chars, int32_t length) {
  memset(g_IO.m_string, 0, sizeof(g_IO.m_string));
  if (chars && length > 0) memcpy(g_IO.m_string, chars, (size_t)length * sizeof(uint32_t));
  g_IO.m_stringLength = length;
}
}  // namespace

// State access ---------------------------------------------------------------

bool IO_IsKeyDown(int32_t key) { return ValidKey(key) && g_IO.m_keyHeld[key]; }
bool IO_IsKeyPressed(int32_t key) { return ValidKey(key) && g_IO.m_keyPressed[key]; }
bool IO_IsKeyReleased(int32_t key) { return ValidKey(key) && g_IO.m_keyReleased[key]; }

bool IO_IsMouseButtonDown(int32_t button, int32_t device) {
  return ValidButton(button) && ValidDevice(device) && g_IO.m_mouseHeld[MouseSlot(button, device)];
}
bool IO_IsMouseButtonPressed(int32_t button, int32_t device) {
  return ValidButton(button) && ValidDevice(device) && g_IO.m_mousePressed[MouseSlot(button, device)];
}
bool IO_IsMouseButtonReleased(int32_t button, int32_t device) {
  return ValidButton(button) && ValidDevice(device) && g_IO.m_mouseReleased[MouseSlot(button, device)];
}

int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? g_IO.m_mouseButton[device] : 0; }
void IO_SetMouseButton(int32_t device, int32_t value) {
  if (ValidDevice(device) && ValidButton(value)) g_IO.m_mouseButton[device] = value;
}
int32_t IO_GetMouseLastButton(int32_t device) { return ValidDevice(device) ? g_IO.m_mouseLastButton[device] : 0; }
void IO_SetMouseLastButton(int32_t device, int32_t value) {
  if (ValidDevice(device) && ValidButton(value)) g_IO.m_mouseLastButton[device] = value;
}

int32_t IO_GetKey() { return g_IO.m_key; }
void IO_SetKey(int32_t key) {
  if (key < 256) g_IO.m_key = key;
}
int32_t IO_GetLastKey() { return g_IO.m_lastKey; }
void IO_SetLastKey(int32_t key) {
  g_IO.m_lastKey = key;
  g_PendingInput.m_lastKey = key;
  g_PendingInput.m_key = 0;
}
uint32_t IO_GetLastChar() { return g_IO.m_lastChar; }
void IO_SetLastChar(int32_t byteValue) {
  uint32_t value = (uint32_t)(int32_t)(int8_t)byteValue;
  g_IO.m_lastChar = value;
  g_PendingInput.m_lastChar = value;
}

const char* IO_GetKeyboardString() {
  char* out = g_KeyboardStringText;
  for (int32_t i = 0; i < IO_STRING_CHARS && g_IO.m_string[i] != 0; ++i) Utf8_PutChar(&out, g_IO.m_string[i]);
  *out = 0;
  return g_KeyboardStringText;
}

void IO_SetKeyboardString(const char* text) {
  uint32_t chars[IO_STRING_CHARS];
  int32_t length = 0;
  if (text)
    while (*text && length < IO_STRING_CHARS) chars[length++] = Utf8_NextChar(&text);
  SetString(chars, length);
  memcpy(g_PendingInput.m_string, g_IO.m_string, sizeof(g_PendingInput.m_string));
}

int32_t IO_GetKeyMap(int32_t key) { return ValidKey(key) ? g_IO.m_keyMap[key] : key; }
void IO_SetKeyMap(int32_t key, int32_t value) {
  if (ValidKey(key)) g_IO.m_keyMap[key] = value;
}
void IO_ResetKeyMap() {
  for (int32_t i = 0; i < 256; ++i) g_IO.m_keyMap[i] = i;
}

bool IO_WheelUp(int32_t device) { return ValidDevice(device) && g_IO.m_wheelUp[device]; }
bool IO_WheelDown(int32_t device) { return ValidDevice(device) && g_IO.m_wheelDown[device]; }

void IO_SetMouseLocked(bool locked) {
  if (locked != g_IO.m_mouseLocked) g_IO.m_lockCountdown = 10;
  g_IO.m_mouseLocked = locked;
}

// Clearing ---------------------------------------------------------------------

void IO_ClearKeyboard() {
  memset(g_IO.m_keyHeld, 0, sizeof(g_IO.m_keyHeld));
  memset(g_IO.m_keyPressed, 0, sizeof(g_IO.m_keyPressed));
  memset(g_IO.m_keyReleased, 0, sizeof(g_IO.m_keyReleased));
  g_IO.m_key = g_IO.m_lastKey = 0;
  g_IO.m_lastChar = 0;
  SetString(nullptr, 0);
  g_IO.m_anyKeyHeld = g_IO.m_anyKeyPressed = g_IO.m_anyKeyReleased = 0;
  IO_ClearPendingKeyboard();
}

void IO_ClearKey(int32_t key) {
  if (!ValidKey(key)) return;
  g_IO.m_keyHeld[key] = g_IO.m_keyPressed[key] = g_IO.m_keyReleased[key] = 0;
  IO_ClearPendingKey(key);
}

void IO_ClearMouseButton(int32_t button, int32_t device) {
  if (!ValidDevice(device)) return;
  if (button == -1) {
    for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b) IO_ClearMouseButton(b, device);
    return;
  }
  if (!ValidButton(button)) return;
  int32_t slot = MouseSlot(button, device);
  g_IO.m_mouseHeld[slot] = g_IO.m_mousePressed[slot] = g_IO.m_mouseReleased[slot] = 0;
  if (device == 0) IO_ClearPendingButton(button);
}

void IO_ClearMouseDevice(int32_t device) {
  if (!ValidDevice(device)) return;
  for (int32_t b = 1; b <= IO_MOUSE_BUTTONS; ++b) {
    int32_t slot = MouseSlot(b, device);
    g_IO.m_mouseHeld[slot] = g_IO.m_mousePressed[slot] = g_IO.m_mouseReleased[slot] = 0;
  }
  g_IO.m_mouseButton[device] = g_IO.m_mouseLastButton[device] = 0;
  g_IO.m_wheelUp[device] = g_IO.m_wheelDown[device] = 0;
  if (device == 0) IO_ClearPendingMouse();
}

void IO_Clear() {
  IO_ClearKeyboard();
  IO_ClearMouseDevice(0);
}

// Frame records ----------------------------------------------------------------

namespace {
template <typename T>
void Put(uint8_t*& p, T value) {
  memcpy(p, &value, sizeof(T));
  p += sizeof(T);
}
template <typename T>
T Get(const uint8_t*& p) {
  T value;
  memcpy(&value, p, sizeof(T));
  p += sizeof(T);
  return value;
}
void PutBytes(uint8_t*& p, const void* source, size_t n) {
  memcpy(p, source, n);
  p += n;
}
void GetBytes(const uint8_t*& p, void* target, size_t n) {
  memcpy(target, p, n);
  p += n;
}
}  // namespace

void IO_WriteFrameRecord(uint8_t* record) {
  uint8_t* p = record;
  Put<uint32_t>(p, g_IO.m_lastChar);
  for (uint32_t c : g_IO.m_string) Put<uint32_t>(p, c);
  Put<int32_t>(p, g_IO.m_lastKey);
  Put<int32_t>(p, g_IO.m_key);
  PutBytes(p, g_IO.m_keyHeld, 256);
  PutBytes(p, g_IO.m_keyReleased, 256);
  PutBytes(p, g_IO.m_keyPressed, 256);
  for (int32_t v : g_IO.m_mouseLastButton) Put<int32_t>(p, v);
  for (int32_t v : g_IO.m_mouseButton) Put<int32_t>(p, v);
  PutBytes(p, g_IO.m_mouseHeld, 50);
  PutBytes(p, g_IO.m_mouseReleased, 50);
  PutBytes(p, g_IO.m_mousePressed, 50);
  PutBytes(p, g_IO.m_wheelUp, 10);
  PutBytes(p, g_IO.m_wheelDown, 10);
  Put<int32_t>(p, g_IO.m_cursorX);
  Put<int32_t>(p, g_IO.m_cursorY);
  Put<int32_t>(p, g_IO.m_mouseX);
  Put<int32_t>(p, g_IO.m_mouseY);
}

void IO_ReadFrameRecord(const uint8_t* record) {
  const uint8_t* p = record;
  g_IO.m_lastChar = Get<uint32_t>(p);
  for (uint32_t& c : g_IO.m_string) c = Get<uint32_t>(p);
  g_IO.m_string[1024] = 0;
  g_IO.m_stringLength = 0;
  while (g_IO.m_stringLength < IO_STRING_CHARS && g_IO.m_string[g_IO.m_stringLength]) ++g_IO.m_stringLength;
  g_IO.m_lastKey = Get<int32_t>(p);
  g_IO.m_key = Get<int32_t>(p);
  GetBytes(p, g_IO.m_keyHeld, 256);
  GetBytes(p, g_IO.m_keyReleased, 256);
  GetBytes(p, g_IO.m_keyPressed, 256);
  for (int32_t& v : g_IO.m_mouseLastButton) v = Get<int32_t>(p);
  for (int32_t& v : g_IO.m_mouseButton) v = Get<int32_t>(p);
  GetBytes(p, g_IO.m_mouseHeld, 50);
  GetBytes(p, g_IO.m_mouseReleased, 50);
  GetBytes(p, g_IO.m_mousePressed, 50);
  GetBytes(p, g_IO.m_wheelUp, 10);
  GetBytes(p, g_IO.m_wheelDown, 10);
  g_IO.m_cursorX = Get<int32_t>(p);
  g_IO.m_cursorY = Get<int32_t>(p);
  g_IO.m_mouseX = Get<int32_t>(p);
  g_IO.m_mouseY = Get<int32_t>(p);
}

// Frame step ---------------------------------------------------------------------

namespace {
void MouseDelta() {
  if (g_IO.m_mouseLocked) {
    int32_t cx = Window_GetWidth() / 2, cy = Window_GetHeight() / 2;
    if (g_IO.m_lockCountdown > 0) {
      g_IO.m_mouseDeltaX = g_IO.m_mouseDeltaY = 0;
      --g_IO.m_lockCountdown;
    } else {
      g_IO.m_mouseDeltaX = g_IO.m_mouseX - cx;
      g_IO.m_mouseDeltaY = g_IO.m_mouseY - cy;
    }
    // The cursor goes back to the centre.
    g_PendingInput.m_mouseX = g_IO.m_mouseX = cx;
    g_PendingInput.m_mouseY = g_IO.m_mouseY = cy;
  } else {
    g_IO.m_mouseDeltaX = g_IO.m_mouseX - g_IO.m_prevMouseX;
    g_IO.m_mouseDeltaY = g_IO.m_mouseY - g_IO.m_prevMouseY;
  }
  g_IO.m_prevMouseX = g_IO.m_mouseX;
  g_IO.m_prevMouseY = g_IO.m_mouseY;
}
int32_t MouseSlotIndex(int32_t button, int32_t device) { return device * IO_MOUSE_BUTTONS + button - 1; }
constexpr int32_t kShift = 16, kLeftShift = 160, kRightShift = 161;

// The frame copy's view of the pending copy, taken on the first transfer.
void InitialiseFromFrame() {
  IOPendingInput& p = g_PendingInput;
  p.m_lastChar = g_IO.m_lastChar;
  memcpy(p.m_string, g_IO.m_string, sizeof(p.m_string));
  p.m_key = g_IO.m_key;
  p.m_lastKey = g_IO.m_lastKey;
  memcpy(p.m_keyHeld, g_IO.m_keyHeld, 256);
  memcpy(p.m_keyPressed, g_IO.m_keyPressed, 256);
  memcpy(p.m_keyReleased, g_IO.m_keyReleased, 256);
  p.m_mouseLastButton = g_IO.m_mouseLastButton[0];
  p.m_mouseButton = g_IO.m_mouseButton[0];
  memcpy(p.m_mouseHeld, g_IO.m_mouseHeld, IO_PENDING_BUTTONS);
  p.m_wheelUp = g_IO.m_wheelUp[0];
  p.m_wheelDown = g_IO.m_wheelDown[0];
  p.m_wheelH = g_IO.m_wheelAmountH;
  p.m_wheelV = g_IO.m_wheelAmountV;
  p.m_fInitialised = true;
}

}  // namespace

void IO_UpdateFromWindow() {
  IOPendingInput& p = g_PendingInput;
  if (!p.m_fInitialised) InitialiseFromFrame();

  // The two shift keys follow the system's state while the window's own
  // shift key is held.
  for (int32_t side : {kLeftShift, kRightShift}) {
    const bool system = g_pIO_SystemKeyDown(side);
    const bool frame = IO_IsKeyDown(side);
    if (system && p.m_keyHeld[kShift]) {
      p.m_keyHeld[side] = 1;
      p.m_keyReleased[side] = 0;
      p.m_keyPressed[side] = system != frame;
    } else {
      p.m_keyHeld[side] = 0;
      p.m_keyPressed[side] = 0;
      p.m_keyReleased[side] = system != frame;
    }
  }

  g_IO.m_lastChar = p.m_lastChar;
  memcpy(g_IO.m_string, p.m_string, sizeof(g_IO.m_string));
  g_IO.m_lastKey = p.m_lastKey;
  g_IO.m_key = p.m_key;
  memcpy(g_IO.m_keyHeld, p.m_keyHeld, 256);
  for (int32_t k = 0; k < 256; ++k) {
    if (p.m_keyPressed[k]) g_IO.m_keyPressed[k] = 1;
    if (p.m_keyReleased[k]) g_IO.m_keyReleased[k] = 1;
  }

  g_IO.m_mouseLastButton[0] = p.m_mouseLastButton;
  g_IO.m_mouseButton[0] = p.m_mouseButton;
  memcpy(g_IO.m_mouseHeld, p.m_mouseHeld, IO_PENDING_BUTTONS);
  g_IO.m_wheelUp[0] = p.m_wheelUp;
  g_IO.m_wheelDown[0] = p.m_wheelDown;
  g_IO.m_wheelAmountH = p.m_wheelH;
  g_IO.m_wheelAmountV = p.m_wheelV;

  // The cursor on the screen: the client position plus the window's.
  g_IO.m_cursorX = p.m_mouseX + Window_GetX();
  g_IO.m_cursorY = p.m_mouseY + Window_GetY();
  g_IO.m_mouseX = p.m_mouseX;
  g_IO.m_mouseY = p.m_mouseY;

  // The mouse's device: its pointer slot, else slot 0 unless a touch has it.
  int32_t device = -1;
  for (int32_t i = 0; i < IO_POINTER_SLOTS && device < 0; ++i)
    if ((p.m_slots[i].m_state & POINTER_SLOT_IN_USE) && p.m_slots[i].m_pointerId == 0) device = i;
  if (device < 0 && !((p.m_slots[0].m_state & POINTER_SLOT_IN_USE) && p.m_slots[0].m_pointerId != 0)) device = 0;
  if (device >= 0) {
    PointerSlot& slot = p.m_slots[device];
    if (slot.m_state & POINTER_SLOT_IN_USE) {
      slot.m_x = p.m_mouseX;
      slot.m_y = p.m_mouseY;
      slot.m_state = POINTER_SLOT_MOVED;
    }
    g_IO.m_rawX[device] = p.m_mouseX;
    g_IO.m_rawY[device] = p.m_mouseY;
    for (int32_t b = 1; b <= IO_PENDING_BUTTONS; ++b) {
      if (p.m_mousePressed[b - 1]) g_IO.m_mousePressed[MouseSlotIndex(b, device)] = 1;
      if (p.m_mouseReleased[b - 1]) g_IO.m_mouseReleased[MouseSlotIndex(b, device)] = 1;
    }
  }

  for (int32_t i = 0; i < IO_POINTER_SLOTS; ++i) {
    uint32_t w = p.m_pointerButtons[i];
    const uint32_t changed = w ^ p.m_pointerButtonsPrevious[i];
    const int32_t button1 = MouseSlotIndex(1, i);
    if (w & POINTER_BUTTON_PRIMARY) {
      g_IO.m_mouseHeld[button1] = 1;
      if (changed & POINTER_BUTTON_PRIMARY) g_IO.m_mousePressed[button1] = 1;
    } else {
      g_IO.m_mouseHeld[button1] = 0;
      if ((changed & POINTER_BUTTON_PRIMARY) && !(changed & POINTER_BUTTON_MARKER)) g_IO.m_mouseReleased[button1] = 1;
    }
    w &= ~POINTER_BUTTON_MARKER;
    p.m_pointerButtons[i] = p.m_pointerButtonsPrevious[i] = w;
  }

  memset(p.m_keyPressed, 0, sizeof(p.m_keyPressed));
  memset(p.m_keyReleased, 0, sizeof(p.m_keyReleased));
  memset(p.m_mousePressed, 0, sizeof(p.m_mousePressed));
  memset(p.m_mouseReleased, 0, sizeof(p.m_mouseReleased));
  p.m_wheelUp = p.m_wheelDown = 0;
  p.m_wheelH = p.m_wheelV = 0.0f;
}


void IO_StartStep() {
  ++g_IO.m_frame;
  memset(g_IO.m_keyPressed, 0, sizeof(g_IO.m_keyPressed));
  memset(g_IO.m_keyReleased, 0, sizeof(g_IO.m_keyReleased));
  memset(g_IO.m_mousePressed, 0, sizeof(g_IO.m_mousePressed));
  memset(g_IO.m_mouseReleased, 0, sizeof(g_IO.m_mouseReleased));
  memset(g_IO.m_wheelUp, 0, sizeof(g_IO.m_wheelUp));
  memset(g_IO.m_wheelDown, 0, sizeof(g_IO.m_wheelDown));
  if (g_fPlaybackInput) {
    uint8_t record[IO_FRAME_RECORD_SIZE];
    if (g_pFrameDump && fread(record, 1, sizeof(record), g_pFrameDump) == sizeof(record)) IO_ReadFrameRecord(record);
    return;
  }
  IO_UpdateFromWindow();
  MouseDelta();
  XInput_Poll();
  VirtualKeys_HitTest();
  if (InputRecorder_IsRecording()) InputRecorder_RecordFrame();
  else if (InputRecorder_IsPlaying()) InputRecorder_PlayFrame();
  if (g_fRecordInput && g_pFrameDump) {
    uint8_t record[IO_FRAME_RECORD_SIZE];
    IO_WriteFrameRecord(record);
    fwrite(record, 1, sizeof(record), g_pFrameDump);
    fflush(g_pFrameDump);
  }
}

void IO_Init() {
  IO_ResetPending();
  IO_Clear();
  // Both copies start empty: the first transfer has nothing to take over.
  g_PendingInput.m_fInitialised = true;
  IO_ResetKeyMap();
  if ((g_fRecordInput || g_fPlaybackInput) && g_pRecordFileName) {
    if (g_pFrameDump) fclose(g_pFrameDump);
    if (g_fPlaybackInput) g_fRecordInput = false;
    g_pFrameDump = fopen(g_pRecordFileName, g_fPlaybackInput ? "rb" : "w+b");
    if (g_pFrameDump) setvbuf(g_pFrameDump, nullptr, _IONBF, 0);
  }
  if (!g_pVirtualKeys) {
    g_pVirtualKeys = static_cast<VirtualKey*>(
        MemoryManager::Alloc(sizeof(VirtualKey) * IO_VIRTUAL_KEYS, kSource, __LINE__, true));
  }
  g_VirtualKeyCount = IO_VIRTUAL_KEYS;
  for (int32_t i = 0; i < IO_VIRTUAL_KEYS; ++i) g_pVirtualKeys[i].m_slot = (uint16_t)i;
  g_VirtualKeyPrevMask = 0;
  g_RunHooks.IO_StartStep = IO_StartStep;
}

void IO_Shutdown() {
  XInput_Shutdown();
  if (g_pFrameDump) {
    fclose(g_pFrameDump);
    g_pFrameDump = nullptr;
  }
  if (g_pVirtualKeys) MemoryManager::Free(g_pVirtualKeys);
  g_pVirtualKeys = nullptr;
  g_VirtualKeyCount = 0;
  IO_ReleaseSyntheticKeys();
  if (g_RunHooks.IO_StartStep == IO_StartStep) g_RunHooks.IO_StartStep = nullptr;
}

void IO_ApplyOptions(IniFile*) {}

// Virtual keys ------------------------------------------------------------------------

VirtualKey* IO_FindFreeVirtualKey() {
  for (int32_t i = 0; g_pVirtualKeys && i < g_VirtualKeyCount; ++i)
    if (g_pVirtualKeys[i].m_flags == 0) return &g_pVirtualKeys[i];
  return nullptr;
}

void IO_FreeVirtualKey(int32_t slot) {
  if (!g_pVirtualKeys || slot < 0 || slot >= g_VirtualKeyCount) return;
  VirtualKey& key = g_pVirtualKeys[slot];
  uint16_t number = key.m_slot;
  key = VirtualKey{};
  key.m_slot = number;
}

void VirtualKeys_Clear() {
  for (int32_t i = 0; g_pVirtualKeys && i < g_VirtualKeyCount; ++i) IO_FreeVirtualKey(i);
}

void VirtualKeys_HitTest() {
  if (!g_pVirtualKeys) return;
  uint32_t mask = 0;
  for (TouchPoint& touch : g_PendingInput.m_touch) {
    if (touch.m_state >= 0) continue;
    float x, y;
    Window_ToGUICoords((float)touch.m_x, (float)touch.m_y, &x, &y);
    for (int32_t n = 0; n < 32 && n < g_VirtualKeyCount; ++n) {
      const VirtualKey& key = g_pVirtualKeys[n];
      if ((key.m_flags & VIRTUAL_KEY_IN_USE) && key.m_left <= x && x < key.m_right && key.m_top <= y &&
          y < key.m_bottom)
        mask |= 1u << n;
    }
    touch.m_state = 0;
  }
  for (int32_t n = 0; n < 32 && n < g_VirtualKeyCount; ++n) {
    const VirtualKey& key = g_pVirtualKeys[n];
    if (!(key.m_flags & VIRTUAL_KEY_IN_USE)) continue;
    bool now = (mask >> n) & 1;
    bool changed = now != (bool)((g_VirtualKeyPrevMask >> n) & 1);
    if (key.m_key != 0) {
      if (!ValidKey(key.m_key)) continue;
      if (now) {
        g_IO.m_keyHeld[key.m_key] = 1;
        if (changed) g_IO.m_keyPressed[key.m_key] = 1;
      } else if (changed) {
        g_IO.m_keyHeld[key.m_key] = 0;
        g_IO.m_keyReleased[key.m_key] = 1;
      }
    } else if (ValidButton(key.m_button)) {
      int32_t slot = MouseSlot(key.m_button, 0);
      if (now && changed) g_IO.m_mousePressed[slot] = 1;
      else if (now) g_IO.m_mouseHeld[slot] = 1;
      else if (changed) g_IO.m_mouseReleased[slot] = 1;
    }
  }
  g_VirtualKeyPrevMask = mask;
}

void VirtualKeys_Save(IBuffer* buffer) {
  int32_t magic = 854, count = g_pVirtualKeys ? g_VirtualKeyCount : 0;
  buffer->WriteBytes(&magic, 4, 1);
  buffer->WriteBytes(&count, 4, 1);
  for (int32_t i = 0; i < count; ++i) {
    const VirtualKey& k = g_pVirtualKeys[i];
    int16_t head[2] = {(int16_t)k.m_flags, (int16_t)k.m_slot};
    int32_t fields[10] = {k.m_left, k.m_top, k.m_right, k.m_bottom, k.m_width, k.m_height,
                          k.m_reserved0, k.m_reserved1, k.m_key, k.m_button};
    buffer->WriteBytes(head, 2, 2);
    buffer->WriteBytes(fields, 4, 10);
  }
}

bool VirtualKeys_Check(IBuffer* buffer) {
  int32_t magic = 0, count = 0;
  if (buffer->ReadBytes(&magic, 1, 4) != 4 || magic != 854) return false;
  if (buffer->ReadBytes(&count, 1, 4) != 4) return false;
  if (!g_pVirtualKeys || count < 0 || count > IO_VIRTUAL_KEYS) return false;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t record[44];
    if (buffer->ReadBytes(record, 1, sizeof record) != sizeof record) return false;
  }
  return true;
}

bool VirtualKeys_Load(IBuffer* buffer) {
  int32_t magic = 0, count = 0;
  buffer->ReadBytes(&magic, 1, 4);
  if (magic != 854) return false;
  buffer->ReadBytes(&count, 1, 4);
  if (!g_pVirtualKeys) return false;
  // The table holds 128; a larger count in a file cannot be stored.
  if (count < 0 || count > IO_VIRTUAL_KEYS) return false;
  g_VirtualKeyCount = count;
  for (int32_t i = 0; i < count; ++i) {
    int16_t head[2] = {};
    int32_t f[10] = {};
    buffer->ReadBytes(head, 1, 4);
    buffer->ReadBytes(f, 1, 40);
    VirtualKey& k = g_pVirtualKeys[i];
    k.m_flags = (uint16_t)head[0];
    k.m_slot = (uint16_t)head[1];
    k.m_left = f[0], k.m_top = f[1], k.m_right = f[2], k.m_bottom = f[3], k.m_width = f[4], k.m_height = f[5];
    k.m_reserved0 = f[6], k.m_reserved1 = f[7], k.m_key = f[8], k.m_button = f[9];
  }
  return true;
}

// System events -----------------------------------------------------------------------

void IO_QueueSystemEvent(const char* eventType, int32_t padIndex) {
  int32_t map = DsMap_CreateWithEntries(0);
  if (map < 0) return;
  DsMap_AddString(map, "event_type", eventType);
  if (padIndex >= 0) DsMap_AddReal(map, "pad_index", padIndex);
  if (g_pIO_QueueSystemEvent) g_pIO_QueueSystemEvent(map);
  else QueueAsyncEventMap(map, 75);
}

// --- room coordinates ----------------------------------------------------------

namespace {
double MouseToRoom(int32_t device, bool vertical) {
  if (static_cast<uint32_t>(device) >= static_cast<uint32_t>(IO_MOUSE_DEVICES)) return 0.0;
  const int32_t raw = vertical ? g_IO.m_rawY[device] : g_IO.m_rawX[device];
  if (g_pCurrentRoom == nullptr) return raw;
  int32_t left, top, right, bottom;
  Window_GetAppSurfaceRect(&left, &top, &right, &bottom);
  const int32_t start = vertical ? top : left;
  const int32_t extent = vertical ? bottom - top : right - left;
  const int32_t roomExtent = vertical ? g_pCurrentRoom->m_height : g_pCurrentRoom->m_width;
  if (extent <= 0) return raw;
  return static_cast<double>(raw - start) * roomExtent / extent;
}
}  // namespace

double Mouse_GetRoomX(int32_t device) { return MouseToRoom(device, false); }
double Mouse_GetRoomY(int32_t device) { return MouseToRoom(device, true); }
