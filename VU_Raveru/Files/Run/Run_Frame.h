// The frame loop: one frame waits until it is due (spending the wait on
// background work), then under the main lock runs the frame body (input,
// the Update passes in a fixed order, Draw, collection), presents and only
// then carries out a pending room change.
#pragma once
#include <cstdint>

class CInstance;
class Mutex;

// Run-loop state ----------------------------------------------------------

// The running flag (kept with the object model, which reads it): set by
// Run_Start, cleared by quitting; the loop runs while it is true.
extern bool g_fGameRunning;
// The same flag under the shell's name.
extern bool& g_fRunning;
extern bool g_fQuitReceived;
// The debugger holds the game paused / the game waits for a debugger.
extern bool g_fDebuggerPause;
extern bool g_fWaitingForDebugger;

// Frame timing (microseconds of Timer_GetMicroseconds).
extern int64_t g_FrameStartTime;
extern int64_t g_PreviousLoopTime;
extern int64_t g_SecondStartTime;
extern int32_t g_FramesThisSecond;
// Frames that began in the previous whole second (the builtin fps).
extern int32_t g_FPS;
extern int64_t g_FrameCounter;
extern int64_t g_FramesSinceStart;
extern int64_t g_LastFrameEndTime;  // -1 before the first frame
extern int64_t g_DeltaTime;         // the builtin delta_time
// 0, 1 and 3 step at a fixed rate; 2 runs free without waiting.
extern int32_t g_TimingMethod;
constexpr int32_t TIMING_METHOD_FREE = 2;
extern bool g_fFrameWaitEnabled;
// Taken at the start of each frame for the display code.
extern bool g_fFrameFixedStep;
extern int32_t g_FrameTargetRate;  // 60 until the first frame
extern int32_t g_SwapInterval;
extern int64_t g_PresentDuration;  // present time - frame start time
extern bool g_fWindowResized;
extern bool g_fDrawingEnabled;
extern bool g_fPauseWhenUnfocused;
extern int32_t g_DrawnFrames;

// Sets the timing method; the game clock steps at a fixed rate for 0, 1
// and 3.
void Run_SetTimingMethod(int32_t method);

// Swap interval for the next present with timing methods 1 and 3: 1 with
// vertical sync, else 0; at a fixed rate, when the display refreshes less
// than 5 times per game frame the present paces the frame (wait := 0).
int32_t Run_SwapInterval(int32_t refreshRate, int32_t rate, bool vsync, bool fixed, int64_t* wait);

// The main lock, the engine mutex "g_pBufferMutex" (made on first use).
Mutex* Run_GetMainLock();

// Work of other subsystems ------------------------------------------------

// The services the frame and the room driver drive. Each subsystem fills
// its own entries as it is built; an empty entry is skipped.
struct RunHooks {
  // Frame.
  void (*AdvanceTimeSources)(int64_t delta);
  void (*AudioTick)();
  void (*AudioSubTick)();
  void (*DebugPoll)();
  // Display reset countdown: refresh (count > 1) or reset (count 1).
  int32_t* pDisplayResetCount;
  void (*DisplayRefresh)();
  void (*DisplayReset)();
  bool (*BeginFrame)();
  void (*Present)(bool flag);
  void (*DrawVirtualKeys)();
  // Whether the main window is the active window.
  bool (*WindowIsActive)();
  void (*FlushRenderState)();
  void (*LoadQueuedGame)();
  void (*IO_StartStep)();
  void (*Plimsa_Update)();
  // Refresh rate and vertical sync of the display; false when the display
  // code has set its no-interval flag or there is no display.
  bool (*DisplayTiming)(int32_t* refreshRate, bool* vsync);
  // Display frame statistics: the measured interval or -1.
  int64_t (*DisplayFrameInterval)();
  void (*TrimSpriteCache)();

  // Update passes (each followed by Run_ProcessDeferred).
  void (*WindowResizeEvent)();
  void (*RoomStep)();
  void (*RoomSequenceBeginStep)();
  void (*BeginStepPass)();
  void (*NetworkingAsyncPass)();
  void (*TimelinePass)();
  void (*TimeSourcePass)();
  void (*AlarmPass)();
  void (*KeyboardPass)();
  void (*JoystickPass)();
  void (*MousePass)();
  void (*LayerEffects)();
  void (*SequenceInstances)();
  void (*RoomSequenceStep)();
  void (*StepPass)();
  void (*SequenceFollowUp)();
  // Motion: the physics step (true when the room has a world and it
  // stepped), else per instance: friction and gravity, and the path
  // (true when it ended).
  bool (*PhysicsStep)(int32_t rate, bool anyPath);
  void (*ApplyFrictionAndGravity)(CInstance* instance);
  bool (*AdvancePath)(CInstance* instance);
  void (*BoundaryPass)();
  void (*AsyncPass)();
  void (*CollisionPass)();
  void (*RoomSequenceEndStep)();
  void (*EndStepPass)();
  void (*ParticlesPass)();
  // Once per frame at the start of the frame body: the one-frame pause event.
  void (*PauseEventStep)();
  // Game restart: pending call_later sources go.
  void (*RestartTimeSources)();

  // Draw.
  void (*TextureLoadStep)();
  void (*DrawRoom)();
  void (*VideoStep)();

  // Deferred work.
  void (*RoomDeferredDestroys)();
  void (*RejoinObjectLists)();
  void (*DepthChanges)();
  void (*ParticleSystemFrees)();
  void (*LayerElementRemovals)();

  // Events: on every instance of the room (type, number), and on one.
  void (*PerformEventAll)(int32_t type, int32_t number);
  void (*PerformInstanceEvent)(CInstance* self, CInstance* other, int32_t type, int32_t number);
  // Removes destroyed instances from the room.
  void (*RemoveDestroyedInstances)();

  // Game start and end.
  bool (*ExtensionInitialize)();
  bool (*ExtensionFinalize)();
  // Debugger game-flow marker (category, text).
  void (*AddEventMarker)(int32_t category, const char* text);
};
extern RunHooks g_RunHooks;

// A log of the frame's pieces in the order they run: each piece calls the
// observer with its name (tests read it).
extern void (*g_pRunTrace)(const char* name);
inline void Run_Trace(const char* name) {
  if (g_pRunTrace) g_pRunTrace(name);
}

// Frame -------------------------------------------------------------------

// Start values of the run state (once, at platform start).
void Run_InitGlobals();
// One frame; returns the integer frame rate for the caller's pacing.
int32_t Run_Frame();
void Run_FrameBody();
// Step 2 of the frame body (overlay scope and the render-state flush).
void Run_FrameStartPiece();
void Run_InputPass();
void Run_Update();
void Run_Draw();
void Run_Collect();
// Carries out a pending room change; true when the frame must stop (quit).
bool Run_ProcessRoomChange();
// Deferred destroys, object and depth changes, queued frees, audio sub-tick.
void Run_ProcessDeferred();
// Image animation of one instance.
void Run_AdvanceImage(CInstance* instance);

// Frame-body override (rollback): while set, the frame body is replaced by
// the callback, called with its argument byte.
typedef void (*TFrameBodyOverride)(uint8_t arg);
void Run_SetFrameBodyOverride(TFrameBodyOverride callback, uint8_t arg);
uint8_t* Run_GetFrameBodyOverrideArg();
// Rollback accessors.
int64_t Run_GetRollbackFrame();
void Run_SetRollbackFrame(int64_t frame);
int32_t Run_GetRollbackValue();
void Run_SetRollbackValue(int32_t value);
bool Run_GetRollbackActive();
void Run_SetRollbackActive(bool active);

// The running room (the room driver's current room), or null before the
// first room.
class CRoom;
CRoom* Run_GetCurrentRoom();
