// The DirectInput stand-in over SDL joysticks: SDL joysticks that are not
// game controllers (those serve the XInput slots) are the DirectInput game
// controllers, read in DIJOYSTATE2's shape; and the multimedia joystick
// API's two joysticks for the legacy joystick events.
#pragma once
#include <cstdint>

// Result codes of a poll (DirectInput's).
constexpr int32_t DINPUT_OK = 0;
constexpr int32_t DIERR_INPUTLOST = static_cast<int32_t>(0x8007001E);
constexpr int32_t DIERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005);

// One attached controller as enumeration sees it.
struct DInputDeviceInfo {
  int64_t m_instance;       // identifies the device while it stays attached
  uint16_t m_vendor, m_product;  // 0 when unknown
  uint8_t m_productGuid[16];     // the device's own GUID
  bool m_fXInput;                // served by the XInput slots
  const char* m_pInstanceName;
  const char* m_pProductName;
};

// DIJOYSTATE2's parts that devices fill: eight axes (X, Y, Z, Rx, Ry, Rz,
// two sliders) in -1000..1000, four POVs in hundredths of a degree
// clockwise from up (0xFFFF in the low word: centred), 128 buttons.
struct DInputJoyState {
  int32_t m_axes[8];
  uint32_t m_povs[4];
  uint8_t m_buttons[128];
};

struct DInputBackend {
  // Calls found for every attached controller; false when the enumeration
  // fails.
  bool (*Enumerate)(void (*found)(const DInputDeviceInfo* info, void* user), void* user);
  // Opens a device; its button (<= 128), axis (<= 8) and POV (<= 4) counts.
  // Null when it cannot be opened.
  void* (*Open)(int64_t instance, int32_t* buttons, int32_t* axes, int32_t* povs);
  // Reads the device's state: DINPUT_OK or an error code.
  int32_t (*Poll)(void* device, DInputJoyState* state);
  void (*Close)(void* device);
};

// The multimedia joystick API: joystick 0 or 1 (joyGetPosEx with every
// field): x and y in 0..65535 and the button bits; false when it is not
// there.
struct LegacyJoystickBackend {
  bool (*Read)(int32_t joystick, uint32_t* x, uint32_t* y, uint32_t* buttons);
};

// The backends (SDL's joystick subsystem starts on first use).
const DInputBackend* SDLJoystick_Backend();
const LegacyJoystickBackend* SDLJoystick_LegacyBackend();
// Closes what the legacy reader holds open.
void SDLJoystick_CloseLegacy();
