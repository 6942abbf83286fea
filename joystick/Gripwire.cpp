#include "Gripwire.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// One opened device and the snapshot of its last two updates.
struct Device {
  SDL_Joystick* handle = nullptr;
  std::string name;
  // SDL answers -1 on failure; such a count is kept as 0.
  int buttonCount = 0, axisCount = 0, hatCount = 0, ballCount = 0;
  std::vector<uint8_t> buttons, previousButtons;
  std::vector<float> axes;
  std::vector<uint8_t> hats;
  std::vector<float> ballX, ballY;

  ~Device() {
    if (handle) SDL_JoystickClose(handle);
  }
};

struct Library {
  bool initialised = false;
  std::vector<std::unique_ptr<Device>> devices;
};
Library g_Library;

int Count(int sdlCount) { return sdlCount > 0 ? sdlCount : 0; }

void Clear() { g_Library.devices.clear(); }

// Appends every device SDL can open; the table's length.
double Scan() {
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    SDL_Joystick* handle = SDL_JoystickOpen(i);
    if (!handle) continue;
    std::unique_ptr<Device> device(new (std::nothrow) Device);
    if (!device) {
      SDL_JoystickClose(handle);
      continue;
    }
    device->handle = handle;  // closed with the record from here on
    try {
      const char* name = SDL_JoystickName(handle);
      device->name = name ? name : "(Unnamed joystick)";
      device->ballCount = Count(SDL_JoystickNumBalls(handle));
      device->hatCount = Count(SDL_JoystickNumHats(handle));
      device->axisCount = Count(SDL_JoystickNumAxes(handle));
      device->buttonCount = Count(SDL_JoystickNumButtons(handle));
      device->buttons.assign(device->buttonCount, 0);
      device->previousButtons.assign(device->buttonCount, 0);
      device->axes.assign(device->axisCount, 0.0f);
      device->hats.assign(device->hatCount, 0);
      device->ballX.assign(device->ballCount, 0.0f);
      device->ballY.assign(device->ballCount, 0.0f);
      g_Library.devices.push_back(std::move(device));
    } catch (const std::bad_alloc&) {
      // A device without memory for its record is left out.
    }
  }
  return static_cast<double>(g_Library.devices.size());
}

// The index an argument names, or -1.
int IndexOf(double argument) {
  if (!(argument >= 0.0) || argument >= 2147483648.0) return -1;
  double shifted = argument + 0.1;
  if (shifted >= 2147483648.0) return -1;
  return static_cast<int>(shifted);
}

Device* DeviceAt(double argument) {
  int i = IndexOf(argument);
  if (i < 0 || static_cast<size_t>(i) >= g_Library.devices.size()) return nullptr;
  return g_Library.devices[static_cast<size_t>(i)].get();
}

// The element an argument names among count elements, or -1.
int ElementOf(double argument, int count) {
  int i = IndexOf(argument);
  return i < count ? i : -1;
}

// How many of one kind of element a device has, 0 for no device.
int CountOf(double device, int Device::*count) {
  Device* d = DeviceAt(device);
  return d ? d->*count : 0;
}

// The value an argument pair names in one of a device's lists of count
// elements; false when it names nothing.
template <typename T>
bool ValueAt(double device, double element, int Device::*count, std::vector<T> Device::*list, T* value) {
  Device* d = DeviceAt(device);
  if (!d) return false;
  int i = ElementOf(element, d->*count);
  if (i < 0) return false;
  *value = (d->*list)[static_cast<size_t>(i)];
  return true;
}

// The hat mask an argument pair names; false when it names nothing.
bool HatAt(double device, double hat, uint8_t* mask) {
  return ValueAt(device, hat, &Device::hatCount, &Device::hats, mask);
}

// An axis or ball value, 0 when the pair names nothing.
double FloatAt(double device, double element, int Device::*count, std::vector<float> Device::*list) {
  float value = 0;
  return ValueAt(device, element, count, list, &value) ? value : 0;
}

// Whether a button is down now and was in the previous poll.
void ButtonAt(double device, double button, bool* now, bool* before) {
  uint8_t down = 0, was = 0;
  ValueAt(device, button, &Device::buttonCount, &Device::buttons, &down);
  ValueAt(device, button, &Device::buttonCount, &Device::previousButtons, &was);
  *now = down != 0;
  *before = was != 0;
}

}  // namespace

// The library starts and stops only SDL's joystick subsystem: SDL counts
// starts, so a host that runs SDL in the same process keeps its own.
double joy_init() {
  if (g_Library.initialised) return 0;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
  g_Library.initialised = true;
  Clear();
  Scan();
  return 1;
}

double joy_close() {
  if (!g_Library.initialised) return 0;
  Clear();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  g_Library.initialised = false;
  return 1;
}

double joy_find() {
  if (!g_Library.initialised) return -1;
  Clear();
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    g_Library.initialised = false;
    return -1;
  }
  Scan();
  Clear();
  return Scan();
}

double joy_update() {
  SDL_JoystickUpdate();
  for (const std::unique_ptr<Device>& d : g_Library.devices) {
    for (int i = 0; i < d->buttonCount; ++i) {
      d->previousButtons[i] = d->buttons[i];
      d->buttons[i] = SDL_JoystickGetButton(d->handle, i);
    }
    for (int i = 0; i < d->axisCount; ++i)
      d->axes[i] = static_cast<float>(SDL_JoystickGetAxis(d->handle, i) * (1.0 / 32768.0));
    for (int i = 0; i < d->hatCount; ++i) d->hats[i] = SDL_JoystickGetHat(d->handle, i);
    for (int i = 0; i < d->ballCount; ++i) {
      int dx = 0, dy = 0;
      SDL_JoystickGetBall(d->handle, i, &dx, &dy);
      d->ballX[i] = static_cast<float>(dx);
      d->ballY[i] = static_cast<float>(dy);
    }
  }
  return 0;
}

const char* joy_hi() { return "Welcome to gripwire for Corvane!"; }

double joy_count() { return static_cast<double>(g_Library.devices.size()); }

const char* joy_name(double device) {
  Device* d = DeviceAt(device);
  return d ? d->name.c_str() : "(No such device)";
}

double joy_axes(double device) { return CountOf(device, &Device::axisCount); }

double joy_axis(double device, double axis) {
  return FloatAt(device, axis, &Device::axisCount, &Device::axes);
}

double joy_buttons(double device) { return CountOf(device, &Device::buttonCount); }

double joy_button(double device, double button) {
  bool now, before;
  ButtonAt(device, button, &now, &before);
  return now ? 1 : 0;
}

double joy_pressed(double device, double button) {
  bool now, before;
  ButtonAt(device, button, &now, &before);
  return now && !before ? 1 : 0;
}

double joy_released(double device, double button) {
  bool now, before;
  ButtonAt(device, button, &now, &before);
  return !now && before ? 1 : 0;
}

double joy_hats(double device) { return CountOf(device, &Device::hatCount); }

double joy_hat(double device, double hat) {
  uint8_t mask = 0;
  if (!HatAt(device, hat, &mask)) return -1;
  switch (mask) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 45;
    case SDL_HAT_RIGHT: return 90;
    case SDL_HAT_RIGHTDOWN: return 135;
    case SDL_HAT_DOWN: return 180;
    case SDL_HAT_LEFTDOWN: return 225;
    case SDL_HAT_LEFT: return 270;
    case SDL_HAT_LEFTUP: return 315;
    default: return -1;
  }
}

double joy_hat_x(double device, double hat) {
  uint8_t mask = 0;
  if (!HatAt(device, hat, &mask)) return 0;
  if (mask & SDL_HAT_LEFT) return -1;
  return (mask & SDL_HAT_RIGHT) ? 1 : 0;
}

double joy_hat_y(double device, double hat) {
  uint8_t mask = 0;
  if (!HatAt(device, hat, &mask)) return 0;
  if (mask & SDL_HAT_UP) return -1;
  return (mask & SDL_HAT_DOWN) ? 1 : 0;
}

double joy_balls(double device) { return CountOf(device, &Device::ballCount); }

double joy_ball_x(double device, double ball) {
  return FloatAt(device, ball, &Device::ballCount, &Device::ballX);
}

double joy_ball_y(double device, double ball) {
  return FloatAt(device, ball, &Device::ballCount, &Device::ballY);
}
