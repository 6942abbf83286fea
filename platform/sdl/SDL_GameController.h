// The controller library over SDL game controllers: the first four opened
// controllers fill the four XInput user slots. The types are the library's
// interface as the engine sees it (the counterpart of XINPUT_STATE and the
// XInput entry points).
#pragma once
#include <cstdint>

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

// The backend (SDL's game-controller subsystem starts on first use).
const XInputBackend* SDLGameController_Backend();
// Closes the open controllers.
void SDLGameController_CloseAll();
