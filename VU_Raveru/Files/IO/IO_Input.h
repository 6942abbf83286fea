// Keyboard and mouse state of the frame, the key map, the on-screen
// virtual keys, the -record/-playback frame dump and the input recorder.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t IO_MOUSE_DEVICES = 10;
constexpr int32_t IO_MOUSE_BUTTONS = 5;
constexpr int32_t IO_VIRTUAL_KEYS = 128;
constexpr int32_t IO_FRAME_RECORD_SIZE = 5146;

struct IOFrameState {
  uint8_t m_keyHeld[256];
  uint8_t m_keyPressed[256];
  uint8_t m_keyReleased[256];
  int32_t m_key;
  int32_t m_lastKey;
  uint32_t m_lastChar;
  uint32_t m_string[1025];
  int32_t m_stringLength;
  // Set only by the input recorder.
  uint8_t m_anyKeyHeld;
  uint8_t m_anyKeyPressed;
  uint8_t m_anyKeyReleased;
  int32_t m_keyMap[256];
  uint8_t m_mouseHeld[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
  uint8_t m_mousePressed[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
  uint8_t m_mouseReleased[IO_MOUSE_DEVICES * IO_MOUSE_BUTTONS];
  uint8_t m_wheelUp[IO_MOUSE_DEVICES];
  uint8_t m_wheelDown[IO_MOUSE_DEVICES];
  // Wheel amounts of the mouse: horizontal (always 0) and delta / 120.
  float m_wheelAmountH, m_wheelAmountV;
  int32_t m_mouseButton[IO_MOUSE_DEVICES];
  int32_t m_mouseLastButton[IO_MOUSE_DEVICES];
  int32_t m_rawX[IO_MOUSE_DEVICES];
  int32_t m_rawY[IO_MOUSE_DEVICES];
  int32_t m_overlayA[IO_MOUSE_DEVICES];
  int32_t m_overlayB[IO_MOUSE_DEVICES];
  int32_t m_cursorX, m_cursorY;
  int32_t m_mouseX, m_mouseY;
  int32_t m_prevMouseX, m_prevMouseY;
  int32_t m_mouseDeltaX, m_mouseDeltaY;
  bool m_mouseLocked;
  int32_t m_lockCountdown;
  int32_t m_frame;
};
extern IOFrameState g_IO;

struct VirtualKey {
  uint16_t m_flags;  // bit 0 in use, bit 1 shown
  uint16_t m_slot;
  int32_t m_left, m_top, m_right, m_bottom, m_width, m_height;
  int32_t m_reserved0, m_reserved1;
  int32_t m_key;
  int32_t m_button;
};
constexpr uint16_t VIRTUAL_KEY_IN_USE = 1;
constexpr uint16_t VIRTUAL_KEY_SHOWN = 2;
// The table (null before IO_Init and after IO_Shutdown) and its count.
extern VirtualKey* g_pVirtualKeys;
extern int32_t g_VirtualKeyCount;
extern uint32_t g_VirtualKeyPrevMask;

// State access -------------------------------------------------------------
bool IO_IsKeyDown(int32_t key);
bool IO_IsKeyPressed(int32_t key);
bool IO_IsKeyReleased(int32_t key);
bool IO_IsMouseButtonDown(int32_t button, int32_t device);
bool IO_IsMouseButtonPressed(int32_t button, int32_t device);
bool IO_IsMouseButtonReleased(int32_t button, int32_t device);
int32_t IO_GetMouseButton(int32_t device);
void IO_SetMouseButton(int32_t device, int32_t value);
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t device, int32_t value);
int32_t IO_GetKey();
void IO_SetKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
uint32_t IO_GetLastChar();
void IO_SetLastChar(int32_t byteValue);
// UTF-8 text of keyboard_string in a shared buffer.
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
bool IO_WheelUp(int32_t device);
bool IO_WheelDown(int32_t device);
// Mouse lock: changing it restarts the 10-frame countdown of zero deltas.
void IO_SetMouseLocked(bool locked);

// Clearing -------------------------------------------------------------------
// Empties the keyboard state and mouse device 0 (after dialogs, at room
// start and before a game load).
void IO_Clear();
void IO_ClearKeyboard();
void IO_ClearKey(int32_t key);
// Button 1..5 of a device; -1 clears all five.
void IO_ClearMouseButton(int32_t button, int32_t device);
void IO_ClearMouseDevice(int32_t device);

// Frame and lifetime -----------------------------------------------------------
// Clears the state, opens the frame dump when asked, makes the virtual key
// table and installs the input step in the frame hooks.
void IO_Init();
void IO_StartStep();
void IO_Shutdown();
class IniFile;
void IO_ApplyOptions(IniFile* options);
// One frame record of the dump (IO_FRAME_RECORD_SIZE bytes).
void IO_WriteFrameRecord(uint8_t* record);
void IO_ReadFrameRecord(const uint8_t* record);

// Virtual keys -----------------------------------------------------------------
VirtualKey* IO_FindFreeVirtualKey();
void IO_FreeVirtualKey(int32_t slot);
void VirtualKeys_Clear();
void VirtualKeys_HitTest();
class IBuffer;
void VirtualKeys_Save(IBuffer* buffer);
bool VirtualKeys_Load(IBuffer* buffer);
// Reads the table as VirtualKeys_Load does and stores nothing; false when
// it cannot be loaded whole.
bool VirtualKeys_Check(IBuffer* buffer);

// Input recorder -----------------------------------------------------------------
constexpr int32_t INPUT_RECORD_MOUSE0 = 1;
constexpr int32_t INPUT_RECORD_MOUSE_ALL = 2;
constexpr int32_t INPUT_RECORD_KEYBOARD = 4;
constexpr int32_t INPUT_RECORD_VERSION = 20833;
// The largest decompressed recording InputRecorder_Load accepts (256 MB;
// tests lower it).
extern size_t g_InputRecordMaxSize;
void InputRecorder_StartRecording(int32_t flags);
void InputRecorder_StopAndSave(const char* name);
void InputRecorder_Load(const char* name);
void InputRecorder_StartPlayback();
void InputRecorder_RecordFrame();
void InputRecorder_PlayFrame();
bool InputRecorder_IsRecording();
bool InputRecorder_IsPlaying();

// Takes the system event maps (event 75) in place of the async request
// list when set (tests).
extern void (*g_pIO_QueueSystemEvent)(int32_t mapIndex);
// Builds and queues a system event map {"event_type": type[, "pad_index": pad]}.
void IO_QueueSystemEvent(const char* eventType, int32_t padIndex);

// The mouse position of a device (0..9) in room coordinates: without a room
// the device's window position; with one, the window position with the
// application surface's letterbox removed, scaled by room size over the
// drawn size. 0 for any other device.
double Mouse_GetRoomX(int32_t device);
double Mouse_GetRoomY(int32_t device);
