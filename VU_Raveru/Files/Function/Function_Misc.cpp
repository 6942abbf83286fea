#include "VU_Raveru/Files/Function/Function_Misc.h"
#include "VU_Raveru/Files/Object/Event_Passes.h"

#include <cstdio>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Http/Http_Request.h"
#include "VU_Raveru/Files/IO/IO_Input.h"
#include "VU_Raveru/Files/Function/Function_Interaction.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Options.h"
#include "VU_Raveru/Files/Run/Run_Frame.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "VU_Raveru/Win32/Window.h"
#include "platform/linux/OS_Info.h"

namespace {

constexpr const char* kTag = "VU_Raveru\\Files\\Function\\Function_Misc.cpp";
constexpr int32_t kPathSize = 1024;
constexpr int32_t kCloudEvent = 67;

bool s_keypadOpen = false;
float s_tilt[3] = {0.0f, 0.0f, 0.0f};

// The cloud service: nothing on this platform, so no request ever starts.
void Cloud_SaveContents(const char*, const char*, THttpFinish) {}
void Cloud_SaveText(const char*, const char*, THttpFinish) {}
void Cloud_Synchronise(THttpFinish) {}

BUILTIN(F_GetTimer) {
  RValue_AssignReal(result, (double)Timer_GetMicroseconds());
}

BUILTIN(F_OsGetConfig) {
  const char* name = g_GameHeader.m_pConfigName;
  RValue_SetString(result, name && name[0] ? name : "Default");
}

BUILTIN(F_ReturnZero) { RValue_AssignReal(result, 0.0); }
BUILTIN(F_ReturnOne) { RValue_AssignReal(result, 1.0); }

BUILTIN(F_IsKeypadOpen) {
  RValue_AssignReal(result, s_keypadOpen ? 1.0 : 0.0);
}
BUILTIN(F_TiltX) { RValue_AssignReal(result, s_tilt[0]); }
BUILTIN(F_TiltY) { RValue_AssignReal(result, s_tilt[1]); }
BUILTIN(F_TiltZ) { RValue_AssignReal(result, s_tilt[2]); }

BUILTIN(F_OsIsPaused) {
  RValue_AssignReal(result, PauseEvent_IsPaused() ? 1.0 : 0.0);
}

BUILTIN(F_WindowHasFocus) {
  bool focus = g_RunHooks.WindowIsActive ? g_RunHooks.WindowIsActive() : g_WindowRecord.m_fHasFocus;
  RValue_AssignReal(result, focus ? 1.0 : 0.0);
}

BUILTIN(F_OsIsNetworkConnected) {
  RValue_AssignBool(result, false);
  int32_t mode = argc == 0 ? 1 : BuiltinArg_GetInt32(args, 0);
  if (mode < 0 || mode > 3) {
    Error_Report("os_is_network_connected called with unsupported attempt_connection parameter (%d)\n", mode);
    return;
  }
  // The attempt-connection flag of modes 2 and 3 changes nothing here.
  RValue_AssignBool(result, IsNetworkConnected());
}

BUILTIN(F_OsPowersaveEnable) {
  OS_PowerSaveEnable(BuiltinArg_GetBool(args, 0));
}

BUILTIN(F_OsLockOrientation) {
  RValue_AssignReal(result, 0.0);
  if (BuiltinArg_GetInt32(args, 0) > 0) {
    int32_t o = OS_GetOrientation();
    OS_LockOrientation(o == 0, o == 1, o == 2, o == 3);
  } else {
    // options.ini order: landscape, landscape flipped, portrait, portrait flipped.
    OS_LockOrientation(g_OptionsOrientations[0] != 0, g_OptionsOrientations[2] != 0, g_OptionsOrientations[1] != 0,
                       g_OptionsOrientations[3] != 0);
  }
}

BUILTIN(F_OsSetOrientationLock) {
  RValue_AssignReal(result, 0.0);
  bool portrait = BuiltinArg_GetBool(args, 1);
  bool landscape = BuiltinArg_GetBool(args, 0);
  OS_LockOrientation(landscape, portrait, false, false);
}

BUILTIN(F_ReleaseMode) {
  if (g_fWallpaper) return;
  const bool checked = BuiltinArg_GetReal(args, 0) < 0.5;
  SetReleaseMode(checked);
  DsGrid_SelectAccessors(checked);
}

BUILTIN(F_DeviceMouseX) {
  RValue_AssignReal(result, Mouse_GetRoomX(BuiltinArg_GetInt32(args, 0)));
}

BUILTIN(F_DeviceMouseY) {
  RValue_AssignReal(result, Mouse_GetRoomY(BuiltinArg_GetInt32(args, 0)));
}

BUILTIN(F_DebugInputRecord) {
  InputRecorder_StartRecording(BuiltinArg_GetInt32(args, 0));
}

BUILTIN(F_DebugInputSave) {
  InputRecorder_StopAndSave(BuiltinArg_GetString(args, 0));
}

BUILTIN(F_DebugInputPlayback) {
  InputRecorder_Load(BuiltinArg_GetString(args, 0));
  InputRecorder_StartPlayback();
}

// Steps 1 to 3 of the cloud saves; false when the builtin stops.
bool CloudArgumentsOk(RValue* result, int argc, RValue* args) {
  RValue_AssignReal(result, 0.0);
  if (argc != 2) {
    Error_Report("Illegal argument count");
    return false;
  }
  if (RValue_Kind(&args[0]) != VALUE_STRING && RValue_Kind(&args[1]) != VALUE_STRING) {
    Error_Report("Illegal argument type");
    return false;
  }
  return true;
}

BUILTIN(F_CloudFileSave) {
  if (!CloudArgumentsOk(result, argc, args)) return;
  const char* name = BuiltinArg_GetString(args, 0);
  const char* description = BuiltinArg_GetString(args, 1);
  char path[kPathSize];
  if (LoadSave_SaveFileExists(name)) {
    LoadSave_MapSavePath(path, kPathSize, name);
  } else if (LoadSave_BundleFileExists(name)) {
    LoadSave_MapBundlePath(path, kPathSize, name);
  } else {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name);
    return;
  }
  FILE* file = LoadSave_fopen(path, "rb");
  if (!file) {
    g_pDebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", path);
    return;
  }
  fseek(file, 0, SEEK_END);
  long size = ftell(file);
  fseek(file, 0, SEEK_SET);
  if (size < 0) size = 0;
  char* block = static_cast<char*>(MemoryManager::Alloc((size_t)size + 1, kTag, __LINE__, true));
  size_t got = fread(block, 1, (size_t)size, file);
  block[got] = '\0';
  fclose(file);
  int32_t id = HttpRequest_PeekId();
  Cloud_SaveContents(block, description, CloudFuncAsync);
  RValue_AssignReal(result, id);
  MemoryManager::Free(block);
}

BUILTIN(F_CloudStringSave) {
  if (!CloudArgumentsOk(result, argc, args)) return;
  int32_t id = HttpRequest_PeekId();
  Cloud_SaveText(BuiltinArg_GetString(args, 0), BuiltinArg_GetString(args, 1), CloudFuncAsync);
  RValue_AssignReal(result, id);
}

BUILTIN(F_CloudSynchronise) {
  RValue_AssignReal(result, 0.0);
  int32_t id = HttpRequest_PeekId();
  Cloud_Synchronise(CloudFuncAsync);
  RValue_AssignReal(result, id);
}

bool GetOsType(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, Platform_GetOSType());
  return true;
}
bool GetOsDevice(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, OS_GetDeviceType());
  return true;
}
bool GetOsVersion(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, OS_GetVersion());
  return true;
}
bool GetOsBrowser(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, -1.0);
  return true;
}
bool GetBrowserWidth(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, OS_GetBrowserWidth());
  return true;
}
bool GetBrowserHeight(CInstance*, int32_t, RValue* out) {
  RValue_AssignReal(out, OS_GetBrowserHeight());
  return true;
}

}  // namespace

int32_t CloudFuncAsync(HTTP_REQ_CONTEXT* record, void*, int32_t* mapIndex) {
  // The cloud record keeps its data size in the received count and the
  // offset of the result text in the content length.
  int32_t size = record->m_received;
  int32_t offset = record->m_contentLength;
  if (offset < 0) offset = 0;
  if (offset > size) offset = size;
  const char* data = record->m_pData ? reinterpret_cast<const char*>(record->m_pData) : "";
  g_pOutputConsole->Output("CloudFuncAsync. nDownloadBufferSize: %d. nDownloadOffset: %d. Buffer: %.*s.\n", size,
                           offset, size, data);
  char* description = static_cast<char*>(MemoryManager::Alloc((size_t)offset + 1, kTag, __LINE__, true));
  memcpy(description, data, (size_t)offset);
  char* rest = nullptr;
  if (size - offset >= 1) {
    rest = static_cast<char*>(MemoryManager::Alloc((size_t)(size - offset) + 1, kTag, __LINE__, true));
    memcpy(rest, data + offset, (size_t)(size - offset));
  }
  int32_t status = record->m_httpStatus;
  *mapIndex = DsMap_CreateWithEntries(5, "id", (double)record->m_id, (const char*)nullptr, "errorString", 0.0,
                                      status < 0 ? rest : nullptr, "resultString", 0.0,
                                      status == 0 ? rest : nullptr, "status", (double)status, (const char*)nullptr,
                                      "description", 0.0, status >= 0 ? description : nullptr);
  MemoryManager::Free(description);
  if (rest) MemoryManager::Free(rest);
  return kCloudEvent;
}

void Plimsa_RegisterPauseEvent() { RegisterPauseEvent(); }

void Plimsa_Startup() { OS_Startup(); }

// The pause event itself steps at the start of the frame body
// (PauseEventStep).
void Plimsa_Update() { OS_PollPause(); }

void Plimsa_Shutdown() { OS_Shutdown(); }

void Plimsa_InstallHooks() { g_RunHooks.Plimsa_Update = Plimsa_Update; }

void Plimsa_ResetPause() { PauseEvent_Reset(); }

void Plimsa_RegisterVariables() {
  Variable_BuiltIn_Add("os_type", GetOsType, nullptr);
  Variable_BuiltIn_Add("os_device", GetOsDevice, nullptr);
  Variable_BuiltIn_Add("os_version", GetOsVersion, nullptr);
  Variable_BuiltIn_Add("os_browser", GetOsBrowser, nullptr);
  Variable_BuiltIn_Add("browser_width", GetBrowserWidth, nullptr);
  Variable_BuiltIn_Add("browser_height", GetBrowserHeight, nullptr);
}

void Misc_AddBuiltins() {
  Function_Add("cloud_file_save", F_CloudFileSave, 2);
  Function_Add("cloud_string_save", F_CloudStringSave, 2);
  Function_Add("cloud_synchronise", F_CloudSynchronise, 0);
  Function_Add("get_timer", F_GetTimer, 0);
  Function_Add("os_get_config", F_OsGetConfig, 0);
  Function_Add("os_request_permission", F_ReturnZero, 1);
  Function_Add("os_check_permission", F_ReturnZero, 1);
  Function_Add("code_is_compiled", F_ReturnOne, 0);
  Function_Add("Plimsa_IsKeypadOpen", F_IsKeypadOpen, 0);
  Function_Add("device_mouse_check_button", F_DeviceMouseCheckButton, 2);
  Function_Add("device_mouse_check_button_pressed", F_DeviceMouseCheckButtonPressed, 2);
  Function_Add("device_mouse_check_button_released", F_DeviceMouseCheckButtonReleased, 2);
  Function_Add("device_mouse_x", F_DeviceMouseX, 1);
  Function_Add("device_mouse_y", F_DeviceMouseY, 1);
  Function_Add("device_get_tilt_x", F_TiltX, 0);
  Function_Add("device_get_tilt_y", F_TiltY, 0);
  Function_Add("device_get_tilt_z", F_TiltZ, 0);
  Function_Add("device_is_keypad_open", F_IsKeypadOpen, 0);
  Function_Add("os_is_paused", F_OsIsPaused, 0);
  Function_Add("window_has_focus", F_WindowHasFocus, 0);
  Function_Add("os_is_network_connected", F_OsIsNetworkConnected, 1);
  Function_Add("os_powersave_enable", F_OsPowersaveEnable, 1);
  Function_Add("os_lock_orientation", F_OsLockOrientation, 1);
  Function_Add("os_set_orientation_lock", F_OsSetOrientationLock, 2);
  Function_Add("qtx_release_mode", F_ReleaseMode, 1);
  Function_Add("debug_input_record", F_DebugInputRecord, 1);
  Function_Add("debug_input_save", F_DebugInputSave, 1);
  Function_Add("debug_input_playback", F_DebugInputPlayback, 1);
}
