#include "VU_Raveru/Files/Debug/Profiler.h"

namespace {
bool g_running = false;
int32_t g_depth = 0;
}  // namespace

namespace Profiler {
bool IsRunning() { return g_running; }
void SetRunning(bool running) { g_running = running; }
void BeginScope(int32_t, int32_t) { ++g_depth; }
void EndScope() {
  if (g_depth > 0) --g_depth;
}
int32_t Depth() { return g_depth; }
}  // namespace Profiler
