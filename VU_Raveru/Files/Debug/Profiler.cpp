#include "VU_Raveru/Files/Debug/Profiler.h"

namespace {
int32_t g_depth = 0;
bool g_fPaused = false;
}  // namespace

namespace Profiler {
bool g_fRunning = false;
void SetRunning(bool running) { g_fRunning = running; }
void BeginScope(int32_t, int32_t) { ++g_depth; }
void EndScope() {
  if (g_depth > 0) --g_depth;
}
int32_t Depth() { return g_depth; }
void SetPaused(bool paused) { g_fPaused = paused; }
bool IsPaused() { return g_fPaused; }
}  // namespace Profiler
