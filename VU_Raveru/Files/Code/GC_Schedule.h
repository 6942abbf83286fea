// When the collector runs and how deep: the per-frame scheduler, the
// background thread that frees the objects a pass found dead, the collector
// settings that scripts change and the statistics they read.
#pragma once
#include <cstdint>

struct RValue;
class CThread;

// Settings and scheduler state (the pass's own settings are in GC.h).
extern bool g_GCCollectEveryFrame;   // gc_enable; -headless clears it
extern bool g_GCCollectRequest;      // gc_collect
extern bool g_GCLostReferenceHints;  // never changed
extern int32_t g_GCNextGeneration;
extern int32_t g_GCGenerationCollected;  // of the last completed pass
extern int32_t g_GCFrame;                // collector frame

// Tuning of the scheduler.
constexpr int32_t GC_SMALL_PASS_MARKED = 200;
constexpr int64_t GC_SMALL_PASS_TIME = 500;
constexpr double GC_SURVIVOR_GROWTH_LIMIT = 2.0;
constexpr double GC_YIELD_FLOOR = 4.0;
constexpr double GC_YIELD_DROP_RATIO = 0.5;
constexpr double GC_YIELD_DECAY = 1.1;
constexpr double GC_PASS_TIME_RATIO_LIMIT = 2.0;

// Runs the collector for this frame: generation -1 collects the scheduled
// generation and may spread the pass over frames; 0 or more finishes a pass
// of that generation now.
void GC_Collect(int32_t generation);
// A full collection now (not in headless mode).
void GC_CollectFull();
// The same in headless runs too: the shutdown's collections (no object of
// a game outlives it into a relaunched one) and the fuzz harness's.
void GC_CollectAll();
// After a completed pass of generation k: picks the next generation from
// k's statistics, stores it as the next generation and returns it.
int32_t GC_PickNextGeneration(int32_t k);

// Background thread ("GC Thread"): started once; stopped at shutdown.
// Without it, handed-over batches are freed at once on the caller's thread.
void GC_StartThread();
void GC_StopThread();
extern CThread* g_pGCThread;
// Batches handed to the background thread and batches it finished.
uint32_t GC_BatchesRequested();
uint32_t GC_BatchesDone();

// Waits for a pending batch and finishes it; resets the scheduler.
void GC_Reset();
// Waits for a pending batch and finishes it, stops the thread and forgets
// the engine-held roots (they are freed with everything else at exit).
void GC_Shutdown();

// Script-facing cores.
void GC_Enable(bool collectEveryFrame);
bool GC_IsEnabled();
void GC_RequestCollect();
void GC_SetTargetFrameTime(int64_t microseconds);
int64_t GC_GetTargetFrameTime();

struct GCStats {
  int64_t objects_touched;
  int64_t objects_collected;
  int64_t traversal_time;
  int64_t collection_time;
  int32_t gc_frame;
  int32_t generation_collected;
  int32_t num_generations;
  int32_t num_objects_in_generation[5];
};
void GC_GetStats(GCStats* stats);
// The struct that gc_get_stats returns.
void GC_StatsToStruct(RValue* result);
// debug_event commands of the collector ("MultithreadGCOn",
// "MultithreadGCOff"); false for any other command.
bool GC_DebugEvent(const char* command);
