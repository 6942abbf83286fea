#include "VU_Raveru/Files/Function/Function_Interaction.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/IO/IO_Dialogs.h"
#include "VU_Raveru/Files/IO/IO_Interaction.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/IO/IO_RawInput.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_MessageBox.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Window.h"

namespace {

// The input method of the main window: shown (at start) or hidden.
bool g_fVirtualKeyboardShown = true;

typedef bool (*TKeyFlag)(int32_t key);

// 0: no key has the flag; 1: any key has it; 2..255: that key.
bool KeyQuery(TKeyFlag flag, int32_t key) {
  if (key == 0 || key == 1) {
    bool any = false;
    for (int32_t k = 0; k < 256 && !any; ++k) any = flag(k);
    return key == 0 ? !any : any;
  }
  return key >= 2 && key <= 255 && flag(key);
}

typedef bool (*TButtonFlag)(int32_t button, int32_t device);

void ButtonQuery(RValue* result, TButtonFlag flag, int32_t button, int32_t device) {
  bool answer = false;
  if (button == 0 || button == -1) {
    bool any = false;
    for (int32_t b = 1; b <= 5 && !any; ++b) any = flag(b, device);
    answer = button == 0 ? !any : any;
  } else {
    answer = flag(button, device);
  }
  RValue_AssignReal(result, answer ? 1.0 : 0.0);
}

void SetText(RValue* result, const char* text) { RValue_SetString(result, text ? text : ""); }

// Keyboard ---------------------------------------------------------------------

BUILTIN(F_KeyboardCheck) {
  RValue_AssignReal(result, KeyQuery(IO_IsKeyDown, BuiltinArg_GetInt32(args, 0)));
}
BUILTIN(F_KeyboardCheckPressed) {
  RValue_AssignReal(result, KeyQuery(IO_IsKeyPressed, BuiltinArg_GetInt32(args, 0)));
}
BUILTIN(F_KeyboardCheckReleased) {
  RValue_AssignReal(result, KeyQuery(IO_IsKeyReleased, BuiltinArg_GetInt32(args, 0)));
}
// The system's key state rather than this frame's copy: key 1 is any key
// from 8 to 254 (not the mouse buttons).
BUILTIN(F_KeyboardCheckDirect) {
  int32_t key = BuiltinArg_GetInt32(args, 0);
  bool held = false;
  if (key == 1) {
    for (int32_t k = 8; k <= 254 && !held; ++k) held = g_pIO_SystemKeyDown(k);
  } else if (key >= 0 && key <= 255) {
    held = g_pIO_SystemKeyDown(key);
  }
  RValue_AssignReal(result, held);
}
BUILTIN(F_KeyboardSetMap) {
  IO_SetKeyMap(BuiltinArg_GetInt32(args, 0), BuiltinArg_GetInt32(args, 1));
}
BUILTIN(F_KeyboardGetMap) {
  RValue_AssignReal(result, IO_GetKeyMap(BuiltinArg_GetInt32(args, 0)));
}
BUILTIN(F_KeyboardUnsetMap) { IO_ResetKeyMap(); }
BUILTIN(F_KeyboardGetNumlock) {
  RValue_AssignReal(result, (SDL_GetModState() & KMOD_NUM) != 0);
}
BUILTIN(F_KeyboardSetNumlock) {
  int mods = SDL_GetModState();
  SDL_SetModState((SDL_Keymod)(BuiltinArg_GetBool(args, 0) ? (mods | KMOD_NUM) : (mods & ~KMOD_NUM)));
}
// A synthetic key goes through the window's key handling.
BUILTIN(F_KeyboardKeyPress) {
  int32_t key = BuiltinArg_GetInt32(args, 0);
  if (key < 1 || key > 254) return;
  IO_PressSyntheticKey(key);
}
BUILTIN(F_KeyboardKeyRelease) {
  int32_t key = BuiltinArg_GetInt32(args, 0);
  if (key < 1 || key > 254) return;
  IO_ReleaseSyntheticKey(key);
}
BUILTIN(F_KeyboardClear) {
  ProcessMessages();
  IO_ClearKey(BuiltinArg_GetInt32(args, 0));
}
// The input method of the window (text input): shown again, or taken away
// from the window; no on-screen keyboard, so no height.
BUILTIN(F_VirtualShow) {
  SDL_StartTextInput();
  g_fVirtualKeyboardShown = true;
}
BUILTIN(F_VirtualHide) {
  SDL_StopTextInput();
  g_fVirtualKeyboardShown = false;
}
BUILTIN(F_VirtualStatus) { RValue_AssignBool(result, g_fVirtualKeyboardShown); }
BUILTIN(F_VirtualHeight) { RValue_AssignReal(result, 0); }
BUILTIN(F_VirtualSetPosition) {
  SDL_Rect at = {BuiltinArg_GetInt32(args, 0), BuiltinArg_GetInt32(args, 1), 0, 0};
  SDL_SetTextInputRect(&at);
}

// Mouse ------------------------------------------------------------------------

BUILTIN(F_MouseCheckButton) {
  IO_MouseCheckButton(result, BuiltinArg_GetInt32(args, 0), 0);
}
BUILTIN(F_MouseCheckButtonPressed) {
  IO_MouseCheckButtonPressed(result, BuiltinArg_GetInt32(args, 0), 0);
}
BUILTIN(F_MouseCheckButtonReleased) {
  IO_MouseCheckButtonReleased(result, BuiltinArg_GetInt32(args, 0), 0);
}
BUILTIN(F_MouseWheelUp) { RValue_AssignReal(result, IO_WheelUp(0)); }
BUILTIN(F_MouseWheelDown) { RValue_AssignReal(result, IO_WheelDown(0)); }
BUILTIN(F_MouseClear) {
  ProcessMessages();
  IO_ClearMouseButton(BuiltinArg_GetInt32(args, 0), 0);
}
BUILTIN(F_IoClear) {
  ProcessMessages();
  IO_Clear();
}
BUILTIN(F_DbClickEnable) { g_fDoubleClickEnabled = BuiltinArg_GetBool(args, 0); }
BUILTIN(F_BrowserInputCapture) {}

// Dialogs ------------------------------------------------------------------------

BUILTIN(F_ShowMessage) {
  ShowMessageBox(BuiltinArg_GetString(args, 0));
  IO_Clear();
}
BUILTIN(F_ShowQuestion) {
  bool yes = Dialog_Question(Dialog_GetCaption(), BuiltinArg_GetString(args, 0));
  IO_Clear();
  RValue_AssignBool(result, yes);
}
BUILTIN(F_ShowMessageAsync) {
  RValue_AssignReal(result, Dialog_RequestMessage(Dialog_GetCaption(), BuiltinArg_GetString(args, 0)));
}
BUILTIN(F_ShowQuestionAsync) {
  RValue_AssignReal(result, Dialog_RequestQuestion(Dialog_GetCaption(), BuiltinArg_GetString(args, 0)));
}
void AddShowErrorMarker() {
  if (g_RunHooks.AddEventMarker) g_RunHooks.AddEventMarker(1, "Show error");
}
BUILTIN(F_ShowError) {
  const char* text = BuiltinArg_GetString(args, 0);
  (void)BuiltinArg_GetBool(args, 1);
  // The marker follows the report, also when the report leaves as an exception.
  try {
    Error_ReportText(text);
  } catch (...) {
    AddShowErrorMarker();
    throw;
  }
  AddShowErrorMarker();
}
BUILTIN(F_ShowInfo) {
  g_pDebugConsole->Output("show_info(str) not supported\n");
  IO_Clear();
}
BUILTIN(F_LoadInfo) {
  g_pDebugConsole->Output("load_info(str) not supported\n");
  RValue_AssignReal(result, 0);
}
BUILTIN(F_GetString) {
  const char* prompt = BuiltinArg_GetString(args, 0);
  const char* initial = BuiltinArg_GetString(args, 1);
  char* typed = nullptr;
  bool ok = Dialog_GetString(Dialog_GetCaption(), prompt, initial, &typed);
  IO_Clear();
  SetText(result, ok ? typed : "");
  if (typed) MemoryManager::Free(typed);
}
BUILTIN(F_GetInteger) {
  const char* prompt = BuiltinArg_GetString(args, 0);
  const char* initial = BuiltinArg_GetString(args, 1);
  char* typed = nullptr;
  bool ok = Dialog_GetString(Dialog_GetCaption(), prompt, initial, &typed);
  IO_Clear();
  if (ok) RValue_AssignReal(result, atof(typed ? typed : ""));
  if (typed) MemoryManager::Free(typed);
}
BUILTIN(F_GetStringAsync) {
  const char* prompt = BuiltinArg_GetString(args, 0);
  const char* initial = BuiltinArg_GetString(args, 1);
  RValue_AssignReal(result, Dialog_RequestInput(Dialog_GetCaption(), prompt, initial));
}
BUILTIN(F_GetLoginAsync) {
  const char* user = BuiltinArg_GetString(args, 0);
  const char* password = BuiltinArg_GetString(args, 1);
  RValue_AssignReal(result, Dialog_RequestLogin(user, password));
}

// Asks for a file to open or save (the _ext forms also pass a folder and a
// title) and lets the script use the path it answers.
void FileDialog(RValue* result, RValue* args, bool save, bool ext) {
  const char* filter = BuiltinArg_GetString(args, 0);
  const char* name = BuiltinArg_GetString(args, 1);
  const char* folder = ext ? BuiltinArg_GetString(args, 2) : nullptr;
  const char* title = ext ? BuiltinArg_GetString(args, 3) : nullptr;
  const char* path = save ? Dialog_GetSaveFileName(filter, name, folder, title)
                          : Dialog_GetOpenFileName(filter, name, folder, title);
  if (path) PathAllowList_Add(save ? &g_pWriteAllowList : &g_pReadAllowList, path, 0);
  SetText(result, path ? path : "");
  IO_Clear();
}
BUILTIN(F_GetOpenFilename) { FileDialog(result, args, false, false); }
BUILTIN(F_GetSaveFilename) { FileDialog(result, args, true, false); }
BUILTIN(F_GetOpenFilenameExt) { FileDialog(result, args, false, true); }
BUILTIN(F_GetSaveFilenameExt) { FileDialog(result, args, true, true); }

}  // namespace

bool IO_KeyboardCheck(int32_t key) { return KeyQuery(IO_IsKeyDown, key); }
void IO_MouseCheckButton(RValue* result, int32_t button, int32_t device) {
  ButtonQuery(result, IO_IsMouseButtonDown, button, device);
}
void IO_MouseCheckButtonPressed(RValue* result, int32_t button, int32_t device) {
  ButtonQuery(result, IO_IsMouseButtonPressed, button, device);
}
void IO_MouseCheckButtonReleased(RValue* result, int32_t button, int32_t device) {
  ButtonQuery(result, IO_IsMouseButtonReleased, button, device);
}

BUILTIN(F_DeviceMouseCheckButton) {
  IO_MouseCheckButton(result, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 0));
}
BUILTIN(F_DeviceMouseCheckButtonPressed) {
  IO_MouseCheckButtonPressed(result, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 0));
}
BUILTIN(F_DeviceMouseCheckButtonReleased) {
  IO_MouseCheckButtonReleased(result, BuiltinArg_GetInt32(args, 1), BuiltinArg_GetInt32(args, 0));
}

void Message_AddBuiltins() {
  Function_Add("show_message", F_ShowMessage, 1);
  Function_Add("show_question", F_ShowQuestion, 1);
  Function_Add("show_message_async", F_ShowMessageAsync, 1);
  Function_Add("show_question_async", F_ShowQuestionAsync, 1);
  Function_Add("show_error", F_ShowError, 2);
  Function_Add("show_info", F_ShowInfo, 0);
  Function_Add("load_info", F_LoadInfo, 1);
}

void Interaction_AddBuiltins() {
  Function_Add("get_integer", F_GetInteger, 2);
  Function_Add("get_integer_async", F_GetStringAsync, 2);
  Function_Add("get_string", F_GetString, 2);
  Function_Add("get_string_async", F_GetStringAsync, 2);
  Function_Add("get_login_async", F_GetLoginAsync, 2);
  Function_Add("get_open_filename", F_GetOpenFilename, 2);
  Function_Add("get_save_filename", F_GetSaveFilename, 2);
  Function_Add("get_open_filename_ext", F_GetOpenFilenameExt, 4);
  Function_Add("get_save_filename_ext", F_GetSaveFilenameExt, 4);
  Function_Add("keyboard_get_numlock", F_KeyboardGetNumlock, 0);
  Function_Add("keyboard_set_numlock", F_KeyboardSetNumlock, 1);
  Function_Add("keyboard_key_press", F_KeyboardKeyPress, 1);
  Function_Add("keyboard_key_release", F_KeyboardKeyRelease, 1);
  Function_Add("keyboard_set_map", F_KeyboardSetMap, 2);
  Function_Add("keyboard_get_map", F_KeyboardGetMap, 1);
  Function_Add("keyboard_unset_map", F_KeyboardUnsetMap, 0);
  Function_Add("keyboard_check", F_KeyboardCheck, 1);
  Function_Add("keyboard_check_pressed", F_KeyboardCheckPressed, 1);
  Function_Add("keyboard_check_released", F_KeyboardCheckReleased, 1);
  Function_Add("keyboard_check_direct", F_KeyboardCheckDirect, 1);
  Function_Add("mouse_check_button", F_MouseCheckButton, 1);
  Function_Add("mouse_check_button_pressed", F_MouseCheckButtonPressed, 1);
  Function_Add("mouse_check_button_released", F_MouseCheckButtonReleased, 1);
  Function_Add("mouse_wheel_up", F_MouseWheelUp, 0);
  Function_Add("mouse_wheel_down", F_MouseWheelDown, 0);
  Function_Add("keyboard_virtual_show", F_VirtualShow, 4);
  Function_Add("keyboard_virtual_hide", F_VirtualHide, 0);
  Function_Add("keyboard_virtual_status", F_VirtualStatus, 0);
  Function_Add("keyboard_virtual_height", F_VirtualHeight, 0);
  Function_Add("keyboard_virtual_set_position", F_VirtualSetPosition, 2);
  Function_Add("keyboard_clear", F_KeyboardClear, 1);
  Function_Add("mouse_clear", F_MouseClear, 1);
  Function_Add("io_clear", F_IoClear, 0);
  Function_Add("device_mouse_dbclick_enable", F_DbClickEnable, 1);
  Function_Add("browser_input_capture", F_BrowserInputCapture, 1);
}
