// The interaction builtins: keyboard and mouse queries and clears, the
// modal and asynchronous dialogs, file dialogs and a few unsupported ones.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

// Registers the family (the "Interaction.." registrar).
void Interaction_RegisterFunctions();

// keyboard_check for compiled code: key 0 no key held, 1 any key held.
bool IO_KeyboardCheck(int32_t key);
// Button 0 none of 1..5, -1 any of them, 1..5 that button; result a real.
void IO_MouseCheckButton(RValue* result, int32_t button, int32_t device);
void IO_MouseCheckButtonPressed(RValue* result, int32_t button, int32_t device);
void IO_MouseCheckButtonReleased(RValue* result, int32_t button, int32_t device);

// device_mouse_check_button* (device, button), registered by the misc family.
void F_DeviceMouseCheckButton(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DeviceMouseCheckButtonPressed(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DeviceMouseCheckButtonReleased(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// device_mouse_dbclick_enable's switch.
extern bool g_fDoubleClickEnabled;
// Releases the keys keyboard_key_press left pressed (IO_Shutdown).
void IO_ReleaseSyntheticKeys();
