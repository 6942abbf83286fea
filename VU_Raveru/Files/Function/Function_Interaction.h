// The interaction builtins: keyboard and mouse queries and clears, the
// modal and asynchronous dialogs, file dialogs and a few unsupported ones.
// The family "Interaction.." registers the message dialogs, the high
// scores, the rest and the gestures in this order.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Function/Function_Table.h"

// show_message .. load_info.
void Message_AddBuiltins();
// get_integer .. browser_input_capture.
void Interaction_AddBuiltins();

// keyboard_check for compiled code: key 0 no key held, 1 any key held.
bool IO_KeyboardCheck(int32_t key);
// Button 0 none of 1..5, -1 any of them, 1..5 that button; result a real.
void IO_MouseCheckButton(RValue* result, int32_t button, int32_t device);
void IO_MouseCheckButtonPressed(RValue* result, int32_t button, int32_t device);
void IO_MouseCheckButtonReleased(RValue* result, int32_t button, int32_t device);

// device_mouse_check_button* (device, button), registered by the misc family.
BUILTIN(F_DeviceMouseCheckButton);
BUILTIN(F_DeviceMouseCheckButtonPressed);
BUILTIN(F_DeviceMouseCheckButtonReleased);
