// Gripwire: joysticks through SDL2's joystick API as twenty plain exports.
// Numbers are doubles; two exports return text that the library owns (a
// device name stays valid until joy_close or joy_find releases its record).
//
// Index arguments: a negative or non-finite argument, or one of 2^31 and
// more, names nothing; otherwise argument + 0.1 truncated names the index
// (0.95 names 1). An argument that names nothing gives the export's default.
#pragma once

#if defined(_WIN32)
#define GRIPWIRE_EXPORT extern "C" __declspec(dllexport)
#else
#define GRIPWIRE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// 1 when this call started SDL's joystick subsystem and scanned the
// devices, 0 when already started, -1 when SDL could not start it (the
// library stays stopped).
GRIPWIRE_EXPORT double joy_init();
// 1 when this call closed the devices and stopped the joystick subsystem,
// 0 when not started.
GRIPWIRE_EXPORT double joy_close();
// Restarts the joystick subsystem and scans again; the device count, or -1
// when not started or when the restart failed (the library is then
// stopped).
GRIPWIRE_EXPORT double joy_find();
// Refreshes every device's snapshot; 0.
GRIPWIRE_EXPORT double joy_update();
GRIPWIRE_EXPORT const char* joy_hi();
GRIPWIRE_EXPORT double joy_count();
GRIPWIRE_EXPORT const char* joy_name(double device);
GRIPWIRE_EXPORT double joy_axes(double device);
GRIPWIRE_EXPORT double joy_axis(double device, double axis);
GRIPWIRE_EXPORT double joy_buttons(double device);
GRIPWIRE_EXPORT double joy_button(double device, double button);
GRIPWIRE_EXPORT double joy_pressed(double device, double button);
GRIPWIRE_EXPORT double joy_released(double device, double button);
GRIPWIRE_EXPORT double joy_hats(double device);
GRIPWIRE_EXPORT double joy_hat(double device, double hat);
GRIPWIRE_EXPORT double joy_hat_x(double device, double hat);
GRIPWIRE_EXPORT double joy_hat_y(double device, double hat);
GRIPWIRE_EXPORT double joy_balls(double device);
GRIPWIRE_EXPORT double joy_ball_x(double device, double ball);
GRIPWIRE_EXPORT double joy_ball_y(double device, double ball);
