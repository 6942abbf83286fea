#include "VU_Raveru/Files/Function/Function_Video.h"

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/VideoPlayer_Null.h"
#include "VU_Raveru/Files/IO/LoadSave.h"

namespace {

constexpr uint32_t kSurfaceRefType = 0x8000004;
constexpr int32_t kPathSize = 1024;

// Frame surface state kept between video_draw calls (-4: nothing yet).
double g_FrameSurface = -4;
double g_FrameBuffer = -4;
double g_FrameWidth = -4;
double g_FrameHeight = -4;

void SetSurfaceRef(RValue* element, int32_t surface) {
  RValue_Release(element);
  element->flags = 0;
  element->kind = VALUE_REF;
  element->v64 = static_cast<int64_t>((static_cast<uint64_t>(kSurfaceRefType) << 32) | static_cast<uint32_t>(surface));
}

// [error, surface ref, surface ref -1]
void MakeFrameResult(RValue* result, double error, int32_t surface) {
  RValue_MakeArray(result, 1);
  RValue_AssignReal(RValue_ArrayElementForWrite(result, 0), error);
  SetSurfaceRef(RValue_ArrayElementForWrite(result, 1), surface);
  SetSurfaceRef(RValue_ArrayElementForWrite(result, 2), -1);
}

BUILTIN(F_VideoOpen) {
  RValue_AssignReal(result, 0.0);
  const char* name = BuiltinArg_GetString(args, 0);
  if (LoadSave_BundleFileExists(name)) {
    char path[kPathSize] = {};
    LoadSave_MapBundlePath(path, kPathSize, name);
    VideoPlayer_Open(path);
  } else {
    g_pOutputConsole->Output("%s", "Unable to find file in bundle, passing to video open as-is\n");
    VideoPlayer_Open(name);
  }
}

BUILTIN(F_VideoClose) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_RequestClose();
}

BUILTIN(F_VideoDraw) {
  RValue_AssignReal(result, 0.0);
  int32_t status = VideoPlayer_GetStatus();
  double error = VideoPlayer_GetErrorState();
  if (status == 3) {
    // Paused: the last frame again. No surface outlives a player here.
    MakeFrameResult(result, error, -1);
    return;
  }
  if (error != 0) {
    // Player closed or gone: forget surface, buffer and size.
    g_FrameSurface = g_FrameBuffer = g_FrameWidth = g_FrameHeight = -1;
    MakeFrameResult(result, error, -1);
    return;
  }
  // A live player: this system has no surfaces to copy its frames into.
  if (VideoPlayer_CopyFrame(nullptr, 0, 0) == 0) {
    MakeFrameResult(result, -1, -1);
    return;
  }
  MakeFrameResult(result, VideoPlayer_GetErrorState(), -1);
}

BUILTIN(F_VideoSetVolume) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_SetVolume(BuiltinArg_GetReal(args, 0));
}

BUILTIN(F_VideoPause) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_Pause();
}

BUILTIN(F_VideoResume) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_Resume();
}

BUILTIN(F_VideoEnableLoop) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_SetLoop(BuiltinArg_GetReal(args, 0));
}

BUILTIN(F_VideoSeekTo) {
  RValue_AssignReal(result, 0.0);
  VideoPlayer_Seek(BuiltinArg_GetReal(args, 0));
}

BUILTIN(F_VideoGetDuration) {
  RValue_AssignReal(result, VideoPlayer_GetDuration());
}

BUILTIN(F_VideoGetPosition) {
  RValue_AssignReal(result, VideoPlayer_GetPosition());
}

BUILTIN(F_VideoGetStatus) {
  RValue_AssignReal(result, VideoPlayer_GetStatus());
}

BUILTIN(F_VideoGetFormat) {
  RValue_AssignReal(result, VideoPlayer_GetFormat());
}

BUILTIN(F_VideoIsLooping) {
  RValue_AssignReal(result, VideoPlayer_IsLooping());
}

BUILTIN(F_VideoGetVolume) {
  RValue_AssignReal(result, VideoPlayer_GetVolume());
}

}  // namespace

void Video_ResetFrameState() { g_FrameSurface = g_FrameBuffer = g_FrameWidth = g_FrameHeight = -4; }

void Video_AddBuiltins() {
  Function_Add("video_open", F_VideoOpen, 1);
  Function_Add("video_close", F_VideoClose, 0);
  Function_Add("video_draw", F_VideoDraw, 0);
  Function_Add("video_set_volume", F_VideoSetVolume, 1);
  Function_Add("video_pause", F_VideoPause, 0);
  Function_Add("video_resume", F_VideoResume, 0);
  Function_Add("video_enable_loop", F_VideoEnableLoop, 1);
  Function_Add("video_seek_to", F_VideoSeekTo, 1);
  Function_Add("video_get_duration", F_VideoGetDuration, 0);
  Function_Add("video_get_position", F_VideoGetPosition, 0);
  Function_Add("video_get_status", F_VideoGetStatus, 0);
  Function_Add("video_get_format", F_VideoGetFormat, 0);
  Function_Add("video_is_looping", F_VideoIsLooping, 0);
  Function_Add("video_get_volume", F_VideoGetVolume, 0);
}
