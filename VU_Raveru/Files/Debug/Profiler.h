// The profiler's call tree: timed scopes opened around builtin calls and
// interpreted code while profiling is on.
#pragma once
#include <cstdint>

namespace Profiler {
// Whether profiling is on; read on every interpreted call, so a plain flag.
extern bool g_fRunning;
// Whether profiling is on (the profiler proper comes with the debug tools).
inline bool IsRunning() { return g_fRunning; }
void SetRunning(bool running);
// Opens a scope: kind 0 builtin (id = builtin index), kind 1 code entry.
void BeginScope(int32_t kind, int32_t id);
// Ends the innermost scope.
void EndScope();
// Depth of open scopes.
int32_t Depth();
// Paused while the debugger holds the program at a breakpoint.
void SetPaused(bool paused);
bool IsPaused();
}  // namespace Profiler
