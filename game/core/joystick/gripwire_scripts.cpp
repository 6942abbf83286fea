#include "game/core/Joystick.h"

// Binding of "gripwire.dll" and the wrappers of its exports. A wrapper
// whose export is not bound (joy_init not run, or its binding failed)
// answers the neutral value of a missing device without a call.
QTX_SCRIPT_FILE(gripwire_scripts)
QTX_GLOBAL(gripwire_enabled);
QTX_GLOBAL(ljoyInit);
QTX_GLOBAL(ljoyQuit);
QTX_GLOBAL(ljoyFind);
QTX_GLOBAL(ljoyUpdate);
QTX_GLOBAL(ljoyHi);
QTX_GLOBAL(ljoyCount);
QTX_GLOBAL(ljoyName);
QTX_GLOBAL(ljoyAxes);
QTX_GLOBAL(ljoyAxis);
QTX_GLOBAL(ljoyButtons);
QTX_GLOBAL(ljoyButton);
QTX_GLOBAL(ljoyPressed);
QTX_GLOBAL(ljoyReleased);
QTX_GLOBAL(ljoyHats);
QTX_GLOBAL(ljoyHat);
QTX_GLOBAL(ljoyHatX);
QTX_GLOBAL(ljoyHatY);
QTX_GLOBAL(ljoyBalls);
QTX_GLOBAL(ljoyBallX);
QTX_GLOBAL(ljoyBallY);

namespace {

// The id globals in binding order.
const Global* const kIds[] = {&ljoyInit,    &ljoyQuit,    &ljoyFind,     &ljoyUpdate, &ljoyHi,
                              &ljoyCount,   &ljoyName,    &ljoyAxes,     &ljoyAxis,   &ljoyButtons,
                              &ljoyButton,  &ljoyPressed, &ljoyReleased, &ljoyHats,   &ljoyHat,
                              &ljoyHatX,    &ljoyHatY,    &ljoyBalls,    &ljoyBallX,  &ljoyBallY};

template <class... A>
V joy_call(const Global& id, const V& neutral, const A&... a) {
  if (!id.Exists() || id < 0) return neutral;
  return external_call(id, a...);
}

// Throws prefix, the value's text and ")" unless id is a real.
void joy_check(const V& id, const char* prefix) {
  if (!is_real(id)) Throw(prefix + string(id) + ")");
}
void joy_check_pad(const V& pad) { joy_check(pad, "Pad id is not a real value. ("); }

}  // namespace

QTX_SCRIPT(joy_init) {
  Try(
      [&] {
        ljoyInit = external_define("gripwire.dll", "joy_init", 0, 0, 0);
        ljoyQuit = external_define("gripwire.dll", "joy_close", 0, 0, 0);
        ljoyFind = external_define("gripwire.dll", "joy_find", 0, 0, 0);
        ljoyUpdate = external_define("gripwire.dll", "joy_update", 0, 0, 0);
        ljoyHi = external_define("gripwire.dll", "joy_hi", 0, 1, 0);
        ljoyCount = external_define("gripwire.dll", "joy_count", 0, 0, 0);
        ljoyName = external_define("gripwire.dll", "joy_name", 0, 1, 1, 0);
        ljoyAxes = external_define("gripwire.dll", "joy_axes", 0, 0, 1, 0);
        ljoyAxis = external_define("gripwire.dll", "joy_axis", 0, 0, 2, 0, 0);
        ljoyButtons = external_define("gripwire.dll", "joy_buttons", 0, 0, 1, 0);
        ljoyButton = external_define("gripwire.dll", "joy_button", 0, 0, 2, 0, 0);
        ljoyPressed = external_define("gripwire.dll", "joy_pressed", 0, 0, 2, 0, 0);
        ljoyReleased = external_define("gripwire.dll", "joy_released", 0, 0, 2, 0, 0);
        ljoyHats = external_define("gripwire.dll", "joy_hats", 0, 0, 1, 0);
        ljoyHat = external_define("gripwire.dll", "joy_hat", 0, 0, 2, 0, 0);
        ljoyHatX = external_define("gripwire.dll", "joy_hat_x", 0, 0, 2, 0, 0);
        ljoyHatY = external_define("gripwire.dll", "joy_hat_y", 0, 0, 2, 0, 0);
        ljoyBalls = external_define("gripwire.dll", "joy_balls", 0, 0, 1, 0);
        ljoyBallX = external_define("gripwire.dll", "joy_ball_x", 0, 0, 2, 0, 0);
        ljoyBallY = external_define("gripwire.dll", "joy_ball_y", 0, 0, 2, 0, 0);
        external_call(ljoyInit);
      },
      [&](const V&) {
        show_message(
            "Gripwire initialization has failed. Built-in gamepad support will be used as a fallback.\n\n"
            "Try deleting the relevant DLL files (gripwire.dll, SDL2.dll, SDL3.dll) to avoid seeing this error "
            "on startup.");
        gripwire_enabled = false;
        // No id of a failed binding stays in use.
        for (const Global* id : kIds) *id = -1;
      });
  return V();
}

QTX_SCRIPT(joy_update) { return joy_call(ljoyUpdate, 0); }
QTX_SCRIPT(joy_count) { return joy_call(ljoyCount, 0); }
QTX_SCRIPT(joy_hi) { return joy_call(ljoyHi, ""); }

QTX_SCRIPT(joy_find) {
  if (gripwire_enabled) return joy_call(ljoyFind, 0);
  return V(0);
}

QTX_SCRIPT(joy_name) {
  V pad = arg(0);
  joy_check_pad(pad);
  return joy_call(ljoyName, "(No such device)", pad);
}

QTX_SCRIPT(joy_axes) {
  V pad = arg(0);
  joy_check_pad(pad);
  return joy_call(ljoyAxes, 0, pad);
}

QTX_SCRIPT(joy_buttons) {
  V pad = arg(0);
  joy_check_pad(pad);
  return joy_call(ljoyButtons, 0, pad);
}

QTX_SCRIPT(joy_hats) {
  V pad = arg(0);
  joy_check_pad(pad);
  return joy_call(ljoyHats, 0, pad);
}

QTX_SCRIPT(joy_balls) { return joy_call(ljoyBalls, 0, arg(0)); }

QTX_SCRIPT(joy_axis) {
  V pad = arg(0), axis = arg(1);
  joy_check_pad(pad);
  joy_check(axis, "Axis id is not a real value. (");
  return joy_call(ljoyAxis, 0, pad, axis);
}

QTX_SCRIPT(joy_button) {
  V pad = arg(0), button = arg(1);
  joy_check_pad(pad);
  joy_check(button, "Button id is not a real value. (");
  return joy_call(ljoyButton, 0, pad, button);
}

QTX_SCRIPT(joy_pressed) {
  V pad = arg(0), button = arg(1);
  joy_check_pad(pad);
  joy_check(button, "Button id is not a real value. (");
  return joy_call(ljoyPressed, 0, pad, button);
}

QTX_SCRIPT(joy_released) {
  V pad = arg(0), button = arg(1);
  joy_check_pad(pad);
  joy_check(button, "Button id is not a real value. (");
  return joy_call(ljoyReleased, 0, pad, button);
}

QTX_SCRIPT(joy_hat) {
  V pad = arg(0), hat = arg(1);
  joy_check_pad(pad);
  joy_check(hat, "Hat id is not a real value. (");
  return joy_call(ljoyHat, -1, pad, hat);
}

QTX_SCRIPT(joy_hat_x) {
  V pad = arg(0), hat = arg(1);
  joy_check_pad(pad);
  joy_check(hat, "Hat id is not a real value. (");
  return joy_call(ljoyHatX, 0, pad, hat);
}

QTX_SCRIPT(joy_hat_y) {
  V pad = arg(0), hat = arg(1);
  joy_check_pad(pad);
  joy_check(hat, "Hat id is not a real value. (");
  return joy_call(ljoyHatY, 0, pad, hat);
}

QTX_SCRIPT(joy_ball_x) {
  V pad = arg(0), ball = arg(1);
  if (is_undefined(ball)) ball = 0;
  return joy_call(ljoyBallX, 0, pad, ball);
}

QTX_SCRIPT(joy_ball_y) {
  V pad = arg(0), ball = arg(1);
  if (is_undefined(ball)) ball = 0;
  return joy_call(ljoyBallY, 0, pad, ball);
}

QTX_SCRIPT(joy_x) { return joy_call(ljoyAxis, 0, arg(0), 0); }
QTX_SCRIPT(joy_y) { return joy_call(ljoyAxis, 0, arg(0), 1); }
QTX_SCRIPT(joy_z) { return joy_call(ljoyAxis, 0, arg(0), 2); }
QTX_SCRIPT(joy_r) { return joy_call(ljoyAxis, 0, arg(0), 3); }
QTX_SCRIPT(joy_u) { return joy_call(ljoyAxis, 0, arg(0), 4); }
QTX_SCRIPT(joy_v) { return joy_call(ljoyAxis, 0, arg(0), 5); }

// Diagnostic: the greeting, the device count and the names of pads -1 to 4.
QTX_SCRIPT(joy_list) {
  joy_find();
  V n = joy_count();
  V text = joy_hi() + "#";
  text += "Joysticks: " + string(n) + "#";
  for (V i = -1.0; i < 5; ++i) text += string(i) + " -> " + joy_name(i) + "#";
  show_message(text);
  return V();
}
