#include "platform/sdl/SDL_Joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

bool g_fStarted = false;
bool g_fFailed = false;
SDL_Joystick* g_Legacy[2] = {};

bool Start() {
  if (g_fStarted) return true;
  if (g_fFailed) return false;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    g_fFailed = true;
    return false;
  }
  g_fStarted = true;
  return true;
}

bool Enumerate(void (*found)(const DInputDeviceInfo* info, void* user), void* user) {
  if (!Start()) return false;
  SDL_JoystickUpdate();
  const int count = SDL_NumJoysticks();
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    DInputDeviceInfo info = {};
    info.m_instance = SDL_JoystickGetDeviceInstanceID(i);
    if (info.m_instance < 0) continue;
    info.m_vendor = SDL_JoystickGetDeviceVendor(i);
    info.m_product = SDL_JoystickGetDeviceProduct(i);
    SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
    std::copy(guid.data, guid.data + 16, info.m_productGuid);
    const SDL_GameControllerType type = SDL_GameControllerTypeForIndex(i);
    info.m_fXInput = SDL_IsGameController(i) || type == SDL_CONTROLLER_TYPE_XBOX360 ||
                     type == SDL_CONTROLLER_TYPE_XBOXONE;
    const char* name = SDL_JoystickNameForIndex(i);
    info.m_pInstanceName = name ? name : "";
    info.m_pProductName = info.m_pInstanceName;
    found(&info, user);
  }
  return true;
}

int32_t Clamped(int count, int limit) { return static_cast<int32_t>(std::clamp(count, 0, limit)); }

void* Open(int64_t instance, int32_t* buttons, int32_t* axes, int32_t* povs) {
  if (!Start()) return nullptr;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != instance) continue;
    SDL_Joystick* j = SDL_JoystickOpen(i);
    if (!j) return nullptr;
    *buttons = Clamped(SDL_JoystickNumButtons(j), 128);
    *axes = Clamped(SDL_JoystickNumAxes(j), 8);
    *povs = Clamped(SDL_JoystickNumHats(j), 4);
    return j;
  }
  return nullptr;
}

uint32_t PovOf(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return 0xFFFFFFFFu;
  }
}

int32_t Poll(void* device, DInputJoyState* state) {
  SDL_Joystick* j = static_cast<SDL_Joystick*>(device);
  SDL_JoystickUpdate();
  if (!SDL_JoystickGetAttached(j)) return DIERR_INPUTLOST;
  *state = {};
  const int axes = Clamped(SDL_JoystickNumAxes(j), 8);
  for (int i = 0; i < axes; ++i)
    state->m_axes[i] = std::max(-1000, SDL_JoystickGetAxis(j, i) * 1000 / 32767);
  for (uint32_t& pov : state->m_povs) pov = 0xFFFFFFFFu;
  const int hats = Clamped(SDL_JoystickNumHats(j), 4);
  for (int i = 0; i < hats; ++i) state->m_povs[i] = PovOf(SDL_JoystickGetHat(j, i));
  const int buttons = Clamped(SDL_JoystickNumButtons(j), 128);
  for (int i = 0; i < buttons; ++i) state->m_buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
  return DINPUT_OK;
}

void Close(void* device) {
  if (device) SDL_JoystickClose(static_cast<SDL_Joystick*>(device));
}

bool ReadLegacy(int32_t joystick, uint32_t* x, uint32_t* y, uint32_t* buttons) {
  if (joystick < 0 || joystick > 1 || !Start()) return false;
  SDL_Joystick*& j = g_Legacy[joystick];
  SDL_JoystickUpdate();
  if (j && !SDL_JoystickGetAttached(j)) {
    SDL_JoystickClose(j);
    j = nullptr;
  }
  if (!j) {
    if (joystick >= SDL_NumJoysticks()) return false;
    j = SDL_JoystickOpen(joystick);
    if (!j) return false;
  }
  *x = SDL_JoystickNumAxes(j) > 0 ? static_cast<uint32_t>(SDL_JoystickGetAxis(j, 0) + 32768) : 32767;
  *y = SDL_JoystickNumAxes(j) > 1 ? static_cast<uint32_t>(SDL_JoystickGetAxis(j, 1) + 32768) : 32767;
  *buttons = 0;
  const int count = std::min(SDL_JoystickNumButtons(j), 32);
  for (int i = 0; i < count; ++i)
    if (SDL_JoystickGetButton(j, i)) *buttons |= 1u << i;
  return true;
}

const DInputBackend kBackend = {Enumerate, Open, Poll, Close};
const LegacyJoystickBackend kLegacy = {ReadLegacy};

}  // namespace

const DInputBackend* SDLJoystick_Backend() { return &kBackend; }
const LegacyJoystickBackend* SDLJoystick_LegacyBackend() { return &kLegacy; }

void SDLJoystick_CloseLegacy() {
  for (SDL_Joystick*& j : g_Legacy)
    if (j) {
      SDL_JoystickClose(j);
      j = nullptr;
    }
}
