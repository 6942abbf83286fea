// Gamepad records and the pad table; pads 0..3 are XInput controllers read
// through a backend (SDL game controllers on Linux), pads from 4 on are
// DirectInput slots (none on this platform).
#pragma once
#include <cstdint>

class Gamepad {
 public:
  Gamepad(int32_t buttonCount, int32_t axisCount);
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Stores the flag; a change queues system event 75 ("gamepad discovered"
  // or "gamepad lost" with "pad_index").
  void SetConnected(bool connected);
  void SetDescription(const char* text);
  // Keeps the current values as previous and stores the new ones.
  void Update(const float* buttons, const float* axes);
  // Mapped axis: bit 12 reads a button as an axis, bit 15 negates, then the
  // dead zone applies.
  float GetAxisValue(int32_t mapped) const;

  int32_t m_index = 0;
  bool m_connected = false;
  char* m_pDescription = nullptr;
  int32_t m_buttonCount;
  int32_t m_axisCount;
  float* m_pButtons;
  float* m_pPrevButtons;
  float* m_pAxes;
  float* m_pPrevAxes;
  float m_deadZone = 0.0f;
  float m_vibrationLeft = 0.0f;
  float m_vibrationRight = 0.0f;
};

extern Gamepad** g_ppGamepads;
extern int32_t g_GamepadCount;
// Sizes the pad table (records deleted beyond the count); 0 frees it.
void Gamepad_SetCount(int32_t count);

// What a controller slot reports (XINPUT_STATE's gamepad part).
struct XInputPadState {
  uint16_t m_buttons;
  uint8_t m_leftTrigger, m_rightTrigger;
  int16_t m_thumbLX, m_thumbLY, m_thumbRX, m_thumbRY;
};
// The controller library: four user slots.
struct XInputBackend {
  bool (*GetState)(int32_t user, XInputPadState* state);
  // Capabilities subtype; false when the query fails.
  bool (*GetCapabilities)(int32_t user, int32_t* subtype);
  void (*SetState)(int32_t user, uint16_t leftMotor, uint16_t rightMotor);
};

// Loads the controller library (the SDL one unless a backend was set) and
// starts the pads.
void XInput_Load();
// Replaces the library (tests pass a fake; null unloads).
void XInput_SetBackend(const XInputBackend* backend);
bool XInput_IsLoaded();
void XInput_InitPads(int32_t directInputCount);
void XInput_Detect();
// Reads the connected pads while the main window is active
// (g_RunHooks.WindowIsActive) and renews their vibration.
void XInput_Poll();
void XInput_Shutdown();
void XInput_WarnMissing();

int32_t Gamepad_MapButton(int32_t pad, int32_t constant);
int32_t Gamepad_MapAxis(int32_t pad, int32_t constant);
const char* XInput_DescriptionOf(int32_t subtype);
