#include "VU_Raveru/Files/Graphics_API/VideoPlayer_Null.h"

#include "VU_Raveru/Files/Code/Console.h"

namespace {
// Set once the decoding library failed to load; video stays off for the run.
bool g_fVideoDisabled = false;
}  // namespace

bool VideoPlayer_Open(const char* path) {
  (void)path;
  if (g_fVideoDisabled) return false;
  // No decoding library on this system.
  g_fVideoDisabled = true;
  g_pOutputConsole->Output("%s", "Unable to load mfplat.dll, disabling video playback\n");
  return false;
}

// Without a player every query gives its default.
int32_t VideoPlayer_GetStatus() { return 0; }
int32_t VideoPlayer_GetErrorState() { return -1; }
int32_t VideoPlayer_GetWidth() { return 0; }
int32_t VideoPlayer_GetHeight() { return 0; }
double VideoPlayer_GetDuration() { return 0.0; }
double VideoPlayer_GetPosition() { return 0.0; }
int32_t VideoPlayer_GetFormat() { return 0; }
double VideoPlayer_GetVolume() { return 1.0; }
void VideoPlayer_SetVolume(double) {}
void VideoPlayer_SetLoop(double) {}
int32_t VideoPlayer_IsLooping() { return 0; }
void VideoPlayer_Seek(double) {}
void VideoPlayer_RequestClose() {}
void VideoPlayer_Pause() {}
void VideoPlayer_Resume() {}
int32_t VideoPlayer_CopyFrame(void*, int32_t, int32_t) { return 0; }
void VideoPlayer_Update() {}
void VideoPlayer_Reset() { g_fVideoDisabled = false; }
