#include "platform/sdl/SDL_GameController.h"

#include <SDL2/SDL.h>

namespace {
SDL_GameController* g_Slots[4] = {};
bool g_fStarted = false;
bool g_fFailed = false;

bool Start() {
  if (g_fStarted) return true;
  if (g_fFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    g_fFailed = true;
    return false;
  }
  g_fStarted = true;
  return true;
}

// Drops closed controllers and opens new ones into free slots.
void Refresh() {
  SDL_GameControllerUpdate();
  for (SDL_GameController*& slot : g_Slots)
    if (slot && !SDL_GameControllerGetAttached(slot)) {
      SDL_GameControllerClose(slot);
      slot = nullptr;
    }
  int count = SDL_NumJoysticks();
  for (int j = 0; j < count; ++j) {
    if (!SDL_IsGameController(j)) continue;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(j);
    bool open = false;
    for (SDL_GameController* slot : g_Slots)
      if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) open = true;
    if (open) continue;
    for (SDL_GameController*& slot : g_Slots)
      if (!slot) {
        slot = SDL_GameControllerOpen(j);
        break;
      }
  }
}

int16_t Stick(SDL_GameController* c, SDL_GameControllerAxis axis, bool up) {
  int32_t v = SDL_GameControllerGetAxis(c, axis);
  // SDL reads up as negative; the slots read up as positive.
  if (up) v = -v;
  if (v > 32767) v = 32767;
  if (v < -32768) v = -32768;
  return (int16_t)v;
}

uint8_t Trigger(SDL_GameController* c, SDL_GameControllerAxis axis) {
  int32_t v = SDL_GameControllerGetAxis(c, axis);
  return (uint8_t)(v <= 0 ? 0 : v * 255 / 32767);
}

bool GetState(int32_t user, XInputPadState* state) {
  if (user < 0 || user > 3 || !Start()) return false;
  Refresh();
  SDL_GameController* c = g_Slots[user];
  if (!c) return false;
  static const struct {
    SDL_GameControllerButton button;
    uint16_t bit;
  } kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
      {SDL_CONTROLLER_BUTTON_START, 0x0010},        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
      {SDL_CONTROLLER_BUTTON_A, 0x1000},            {SDL_CONTROLLER_BUTTON_B, 0x2000},
      {SDL_CONTROLLER_BUTTON_X, 0x4000},            {SDL_CONTROLLER_BUTTON_Y, 0x8000},
  };
  state->m_buttons = 0;
  for (const auto& b : kButtons)
    if (SDL_GameControllerGetButton(c, b.button)) state->m_buttons |= b.bit;
  state->m_leftTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  state->m_rightTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  state->m_thumbLX = Stick(c, SDL_CONTROLLER_AXIS_LEFTX, false);
  state->m_thumbLY = Stick(c, SDL_CONTROLLER_AXIS_LEFTY, true);
  state->m_thumbRX = Stick(c, SDL_CONTROLLER_AXIS_RIGHTX, false);
  state->m_thumbRY = Stick(c, SDL_CONTROLLER_AXIS_RIGHTY, true);
  return true;
}

bool GetCapabilities(int32_t user, int32_t* subtype) {
  if (user < 0 || user > 3 || !g_Slots[user]) return false;
  *subtype = 1;  // every SDL game controller is a standard gamepad
  return true;
}

void SetState(int32_t user, uint16_t leftMotor, uint16_t rightMotor) {
  if (user < 0 || user > 3 || !g_Slots[user]) return;
  // Renewed every frame; a little longer than a frame keeps it continuous.
  SDL_GameControllerRumble(g_Slots[user], leftMotor, rightMotor, 100);
}

const XInputBackend kBackend = {GetState, GetCapabilities, SetState};
}  // namespace

const XInputBackend* SDLGameController_Backend() { return &kBackend; }

void SDLGameController_CloseAll() {
  for (SDL_GameController*& slot : g_Slots)
    if (slot) {
      SDL_GameControllerClose(slot);
      slot = nullptr;
    }
}
