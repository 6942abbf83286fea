// The small builtins of the platform family: timer, configuration name,
// permissions, orientation and power requests, pause and focus state,
// device sensors, the release-mode switch, input recording and cloud
// storage; the family's pause handling and its read-only variables.
#pragma once
#include <cstdint>

struct HTTP_REQ_CONTEXT;

void Misc_AddBuiltins();
// os_type, os_device, os_version, os_browser, browser_width, browser_height.
void Plimsa_RegisterVariables();
// The main window was deactivated: os_is_paused is 1 in the next frame.
void Plimsa_RegisterPauseEvent();
void Plimsa_Startup();
// Per frame, in the input pass.
void Plimsa_Update();
void Plimsa_Shutdown();
// Plugs Plimsa_Update into the frame.
void Plimsa_InstallHooks();
// The completion routine of the cloud requests (none start here).
int32_t CloudFuncAsync(HTTP_REQ_CONTEXT* record, void* user, int32_t* mapIndex);
// The paused and pause-registered flags back to false (tests).
void Plimsa_ResetPause();
