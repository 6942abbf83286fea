#include "VU_Raveru/Files/Function/Function_Gamepad.h"

#include <string>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IO_Gamepad.h"
#include "VU_Raveru/Files/IO/IO_GamepadMapping.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

// The pad of argument 0, or null for a device outside the slots.
Gamepad* PadArg(RValue* args, int32_t* device = nullptr) {
  const int32_t d = BuiltinArg_GetInt32(args, 0);
  if (device) *device = d;
  if (d < 0 || d >= g_GamepadCount) return nullptr;
  return g_ppGamepads[d];
}

// The builtins that read pad values warn once when there is no controller
// library, then carry on.
void WarnWhenUnsupported() {
  if (!XInput_IsLoaded()) XInput_WarnMissing();
}

void SetOwnedString(RValue* result, char* text) {
  RValue_SetString(result, text);
  MemFree(text);
}

BUILTIN(F_IsSupported) {
  RValue_AssignReal(result, XInput_IsLoaded() ? 1.0 : 0.0);
}

BUILTIN(F_GetDeviceCount) {
  RValue_AssignReal(result, g_GamepadCount);
}

BUILTIN(F_IsConnected) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad && pad->m_connected ? 1.0 : 0.0);
}

BUILTIN(F_GetDescription) {
  Gamepad* pad = PadArg(args);
  RValue_SetString(result, pad ? pad->m_description : "");
}

BUILTIN(F_GetButtonThreshold) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad ? pad->m_buttonThreshold : 0.0);
}

BUILTIN(F_GetAxisDeadzone) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad ? pad->m_deadZone : 0.0);
}

// Stores value 1 (0..1) into the field, or raises the message.
void SetUnitValue(RValue* result, RValue* args, float Gamepad::*field, const char* message) {
  RValue_AssignReal(result, 0.0);
  Gamepad* pad = PadArg(args);
  if (!pad) return;
  const float value = BuiltinArg_GetFloat(args, 1);
  if (value < 0.0f || value > 1.0f) {
    Error_Report("%s", message);
    return;
  }
  pad->*field = value;
}

BUILTIN(F_SetButtonThreshold) {
  SetUnitValue(result, args, &Gamepad::m_buttonThreshold, "Button threshold is outside the accepted range");
}

BUILTIN(F_SetAxisDeadzone) {
  SetUnitValue(result, args, &Gamepad::m_deadZone, "Axis dead zone is outside the accepted range");
}

BUILTIN(F_ButtonCount) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad ? pad->GetButtonCount() : 0);
}

BUILTIN(F_AxisCount) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad ? pad->GetAxisCount() : 0);
}

BUILTIN(F_HatCount) {
  Gamepad* pad = PadArg(args);
  RValue_AssignReal(result, pad ? pad->GetHatCount() : 0);
}

// A button read: the pad and the mapped code of argument 1; null for a bad
// device.
Gamepad* ButtonArgs(RValue* result, RValue* args, int32_t* code) {
  WarnWhenUnsupported();
  RValue_AssignReal(result, 0.0);
  int32_t device = -1;
  Gamepad* pad = PadArg(args, &device);
  if (pad) *code = Gamepad_MapButton(device, BuiltinArg_GetInt32(args, 1));
  return pad;
}

BUILTIN(F_ButtonCheck) {
  int32_t code = -1;
  if (Gamepad* pad = ButtonArgs(result, args, &code)) RValue_AssignReal(result, pad->IsButtonDown(code) ? 1.0 : 0.0);
}

BUILTIN(F_ButtonCheckPressed) {
  int32_t code = -1;
  if (Gamepad* pad = ButtonArgs(result, args, &code))
    RValue_AssignReal(result, pad->WasButtonPressed(code) ? 1.0 : 0.0);
}

BUILTIN(F_ButtonCheckReleased) {
  int32_t code = -1;
  if (Gamepad* pad = ButtonArgs(result, args, &code))
    RValue_AssignReal(result, pad->WasButtonReleased(code) ? 1.0 : 0.0);
}

BUILTIN(F_ButtonValue) {
  int32_t code = -1;
  if (Gamepad* pad = ButtonArgs(result, args, &code)) RValue_AssignReal(result, pad->GetButtonValue(code));
}

BUILTIN(F_AxisValue) {
  WarnWhenUnsupported();
  RValue_AssignReal(result, 0.0);
  int32_t device = -1;
  if (Gamepad* pad = PadArg(args, &device))
    RValue_AssignReal(result, pad->GetAxisValue(Gamepad_MapAxis(device, BuiltinArg_GetInt32(args, 1))));
}

BUILTIN(F_HatValue) {
  WarnWhenUnsupported();
  RValue_AssignReal(result, 0.0);
  if (Gamepad* pad = PadArg(args)) RValue_AssignReal(result, pad->GetHatValue(BuiltinArg_GetInt32(args, 1)));
}

BUILTIN(F_RemoveMapping) {
  if (Gamepad* pad = PadArg(args)) pad->RemoveMapping();
}

BUILTIN(F_TestMapping) {
  if (Gamepad* pad = PadArg(args)) pad->TestMapping(BuiltinArg_GetString(args, 1));
}

BUILTIN(F_GetMapping) {
  Gamepad* pad = PadArg(args);
  if (!pad) {
    RValue_SetString(result, "device index out of range");
    return;
  }
  char* text = pad->GetMappingString();
  if (text) SetOwnedString(result, text);
  else RValue_SetString(result, "no mapping");
}

BUILTIN(F_GetGuid) {
  Gamepad* pad = PadArg(args);
  if (!pad) RValue_SetString(result, "device index out of range");
  else RValue_SetString(result, pad->GetGUID() ? pad->GetGUID() : "none");
}

BUILTIN(F_SetVibration) {
  WarnWhenUnsupported();
  RValue_AssignReal(result, 0.0);
  if (Gamepad* pad = PadArg(args)) pad->SetVibration(BuiltinArg_GetFloat(args, 1), BuiltinArg_GetFloat(args, 2));
}

BUILTIN(F_Enumerate) {}

BUILTIN(F_AddMappingFromString) {
  // A parsed mapping joins the list like one read from a file.
  GamepadMapping_AddString(BuiltinArg_GetString(args, 0));
}

BUILTIN(F_AddMappingFromFile) {
  RValue_AssignReal(result, GamepadMapping_AddFromFile(BuiltinArg_GetString(args, 0)));
}

BUILTIN(F_GetHardwareMappings) {
  std::string all;
  for (GamepadMapping* m = GamepadMapping_List(); m; m = m->m_pNext) {
    char* text = m->ToString();
    all += text;
    all += '\n';
    MemFree(text);
  }
  RValue_SetString(result, all.c_str());
}

BUILTIN(F_SetColour) {
  WarnWhenUnsupported();
  RValue_AssignReal(result, 0.0);
  // Pads here have no light bar: the arguments are read and dropped.
  BuiltinArg_GetInt32(args, 0);
  BuiltinArg_GetInt32(args, 1);
}

// The option name of argument 1 when it is a string, else "".
const char* OptionName(RValue* args) {
  return RValue_Kind(&args[1]) == VALUE_STRING ? BuiltinArg_GetString(args, 1) : "";
}

BUILTIN(F_SetOption) {
  WarnWhenUnsupported();
  RValue_AssignBool(result, false);
  int32_t device = -1;
  Gamepad* pad = PadArg(args, &device);
  if (!pad) return;
  const char* name = OptionName(args);
  if (pad->SetOption(name, &args[2])) RValue_AssignBool(result, true);
  else g_pDebugConsole->Output("Failed to set option '%s' for gamepad %d.\n", name, device);
}

BUILTIN(F_GetOption) {
  WarnWhenUnsupported();
  int32_t device = -1;
  Gamepad* pad = PadArg(args, &device);
  if (!pad) return;
  const char* name = OptionName(args);
  if (GamepadOption* option = pad->FindOption(name)) RValue_Assign(result, &option->m_value);
  else g_pDebugConsole->Output("Could not get option '%s' for gamepad %d.\n", name, device);
}

}  // namespace

void Gamepad_AddBuiltins() {
  Function_Add("gamepad_is_supported", F_IsSupported, 0);
  Function_Add("gamepad_get_device_count", F_GetDeviceCount, 0);
  Function_Add("gamepad_is_connected", F_IsConnected, 1);
  Function_Add("gamepad_get_description", F_GetDescription, 1);
  Function_Add("gamepad_get_button_threshold", F_GetButtonThreshold, 1);
  Function_Add("gamepad_set_button_threshold", F_SetButtonThreshold, 2);
  Function_Add("gamepad_get_axis_deadzone", F_GetAxisDeadzone, 1);
  Function_Add("gamepad_set_axis_deadzone", F_SetAxisDeadzone, 2);
  Function_Add("gamepad_button_count", F_ButtonCount, 1);
  Function_Add("gamepad_button_check", F_ButtonCheck, 2);
  Function_Add("gamepad_button_check_pressed", F_ButtonCheckPressed, 2);
  Function_Add("gamepad_button_check_released", F_ButtonCheckReleased, 2);
  Function_Add("gamepad_button_value", F_ButtonValue, 2);
  Function_Add("gamepad_axis_count", F_AxisCount, 1);
  Function_Add("gamepad_axis_value", F_AxisValue, 2);
  Function_Add("gamepad_hat_value", F_HatValue, 2);
  Function_Add("gamepad_hat_count", F_HatCount, 1);
  Function_Add("gamepad_remove_mapping", F_RemoveMapping, 1);
  Function_Add("gamepad_test_mapping", F_TestMapping, 2);
  Function_Add("gamepad_get_mapping", F_GetMapping, 1);
  Function_Add("gamepad_get_guid", F_GetGuid, 1);
  Function_Add("gamepad_set_vibration", F_SetVibration, 3);
  Function_Add("gamepad_enumerate", F_Enumerate, 0);
  Function_Add("gamepad_add_hardware_mapping_from_string", F_AddMappingFromString, 1);
  Function_Add("gamepad_add_hardware_mapping_from_file", F_AddMappingFromFile, 1);
  Function_Add("gamepad_get_hardware_mappings", F_GetHardwareMappings, 0);
  Function_Add("gamepad_set_color", F_SetColour, 2);
  Function_Add("gamepad_set_colour", F_SetColour, 2);
  Function_Add("gamepad_set_option", F_SetOption, 3);
  Function_Add("gamepad_get_option", F_GetOption, 2);
  GamepadMapping_LoadAll();
}
