// DirectInput game controllers in pad slots 4..11 and the legacy joystick
// events. The devices come from the DirectInput stand-in (SDL joysticks
// that are not game controllers): each gets a mapping GUID in the SDL2
// joystick GUID layout, a pad from a pool of eight, and is polled once a
// frame, raw or through its mapping. Main thread only.
#pragma once
#include <cstdint>

#include "platform/sdl/SDL_Joystick.h"

class Gamepad;

// Replaces the device source (null: the SDL one); tests.
void DInput_SetBackend(const DInputBackend* backend);
void Joystick_SetBackend(const LegacyJoystickBackend* backend);

// Makes the eight pad records of the pool (once).
void DInput_CreatePads();
// Lists and prepares the devices and sets up the 12 pad slots; the number
// of usable devices, or -1 when the enumeration failed. Not called with
// -nodirectinput (XInput_Load then makes 4 slots).
int32_t DInput_Init();
// Gives the listed devices their pads and puts the pool into slots
// firstSlot.. (count of them).
void DInput_AssignSlots(int32_t firstSlot, int32_t count);
// Reads every device into its pad.
void DInput_Poll();
// Follows arrivals and removals (device-change messages).
void DInput_Reenumerate();
// Closes the devices and the legacy joysticks and frees the pool's pads.
void DInput_Shutdown();
// Devices listed now (tests).
int32_t DInput_DeviceCount();

// The mapping GUID of a device: bus 03 with the little-endian vendor and
// product ids, or the device's own GUID with byte 0 set to 05 when an id is
// unknown.
void DInput_MappingGuid(const DInputDeviceInfo* info, uint8_t guid[16]);
// Hat bits of a POV value (0xFFFF in the low word: centred).
int32_t DInput_HatFromPov(uint32_t pov);

// The legacy joystick events (mouse events 16..43 of joysticks 1 and 2),
// once a frame among the input passes; and the presence check of a device
// change.
void Joystick_DispatchEvents();
void Joystick_CheckPresence();
// Forgets the decision whether the events are used (tests).
void Joystick_Reset();
