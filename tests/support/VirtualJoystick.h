// SDL virtual joysticks for tests: no device, display or driver needed.
#pragma once
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

struct VirtualJoystickDesc {
  const char* name = "Test Stick";
  // SDL_JOYSTICK_TYPE_GAMECONTROLLER makes SDL map it as a game
  // controller; other types stay plain joysticks.
  SDL_JoystickType type = SDL_JOYSTICK_TYPE_ARCADE_STICK;
  int axes = 2, buttons = 4, hats = 1;
  uint16_t vendor = 0, product = 0;
};

// Starts SDL's joystick subsystem for the test's life.
class SdlJoysticks {
 public:
  SdlJoysticks() { m_ok = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0; }
  ~SdlJoysticks() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER); }
  bool Ok() const { return m_ok; }

  // Attaches a virtual joystick; its SDL device index, or -1.
  static int Attach(const VirtualJoystickDesc& d) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(d.type);
    desc.naxes = static_cast<Uint16>(d.axes);
    desc.nbuttons = static_cast<Uint16>(d.buttons);
    desc.nhats = static_cast<Uint16>(d.hats);
    desc.vendor_id = d.vendor;
    desc.product_id = d.product;
    desc.name = d.name;
    return SDL_JoystickAttachVirtualEx(&desc);
  }
  // The open joystick of a virtual device (SDL sets virtual values only on
  // an open joystick); opened once and kept open.
  static SDL_Joystick* Open(int deviceIndex) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    return j ? j : SDL_JoystickOpen(deviceIndex);
  }

 private:
  bool m_ok = false;
};
