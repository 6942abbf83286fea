#include "VU_Raveru/Files/Run/Run_Frame.h"

#include <climits>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Object/Instance_Lists.h"
#include "VU_Raveru/Files/Run/JobManager.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "VU_Raveru/Files/Run/Run_Room.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Platform/Mutex.h"

bool& g_fRunning = g_fGameRunning;
bool g_fQuitReceived = false;
bool g_fDebuggerPause = false;
bool g_fWaitingForDebugger = false;

int64_t g_FrameStartTime = 0;
int64_t g_PreviousLoopTime = 0;
int64_t g_SecondStartTime = 0;
int32_t g_FramesThisSecond = 0;
int32_t g_FPS = 0;
int64_t g_FrameCounter = 0;
int64_t g_FramesSinceStart = 0;
int64_t g_LastFrameEndTime = -1;
int64_t g_DeltaTime = 0;
int32_t g_TimingMethod = 1;
bool g_fFrameWaitEnabled = true;
bool g_fFrameFixedStep = true;
int32_t g_FrameTargetRate = 60;
int32_t g_SwapInterval = 0;
int64_t g_PresentDuration = 0;
bool g_fWindowResized = false;
bool g_fDrawingEnabled = true;
bool g_fPauseWhenUnfocused = false;
int32_t g_DrawnFrames = 0;

RunHooks g_RunHooks = {};
void (*g_pRunTrace)(const char* name) = nullptr;

namespace {
Mutex* s_pMainLock = nullptr;

TFrameBodyOverride s_pFrameBodyOverride = nullptr;
uint8_t s_frameBodyOverrideArg = 0;
int64_t s_rollbackFrame = -1;
int32_t s_rollbackValue = 0;
bool s_fRollbackActive = false;

// Takes the main lock for a scope; released on every path out.
class MainLock {
 public:
  MainLock() : m_pLock(Run_GetMainLock()) { m_pLock->Lock(); }
  ~MainLock() { m_pLock->Unlock(); }
  MainLock(const MainLock&) = delete;
  MainLock& operator=(const MainLock&) = delete;

 private:
  Mutex* m_pLock;
};

// Runs one Update pass and its deferred work; true when a room change is
// now pending and the rest of the update is cut.
bool UpdatePass(const char* name, void (*pass)()) {
  Run_Trace(name);
  if (pass) pass();
  Run_ProcessDeferred();
  return New_Room != ROOM_CHANGE_NONE;
}

void RemoveDestroyed() {
  if (g_RunHooks.RemoveDestroyedInstances) g_RunHooks.RemoveDestroyedInstances();
}

// The period of the integer target rate for the first frame's delta.
int64_t TargetPeriod() {
  int32_t rate = static_cast<int32_t>(g_GameClock.m_targetFPS.load());
  if (rate <= 0) rate = 60;
  return 1000000 / rate;
}

// Steps 10 to 16 of the frame, under the main lock.
enum LockedResult { FRAME_DONE, FRAME_PAUSED, FRAME_QUIT };
LockedResult LockedFrame() {
  Run_Trace("Audio_Tick");
  if (g_RunHooks.AudioTick) g_RunHooks.AudioTick();

  if (g_fDebuggerPause) {
    Run_Trace("Debug_Poll");
    if (g_RunHooks.DebugPoll) g_RunHooks.DebugPoll();
    return FRAME_PAUSED;
  }

  int32_t* resetCount = g_RunHooks.pDisplayResetCount;
  if (resetCount && *resetCount > 0) {
    Run_Trace("DisplayReset");
    if (*resetCount > 1) {
      if (g_RunHooks.DisplayRefresh) g_RunHooks.DisplayRefresh();
      --*resetCount;
    } else {
      if (g_RunHooks.DisplayReset) g_RunHooks.DisplayReset();
      *resetCount = 0;
    }
  }

  Run_Trace("BeginFrame");
  if (g_RunHooks.BeginFrame) g_RunHooks.BeginFrame();
  Run_FrameBody();
  Run_Trace("VirtualKeys_Draw");
  if (g_RunHooks.DrawVirtualKeys) g_RunHooks.DrawVirtualKeys();
  Run_Trace("Present");
  if (g_RunHooks.Present) g_RunHooks.Present(New_Room < 0 && g_fDrawingEnabled);
  g_PresentDuration = Timer_GetMicroseconds() - g_FrameStartTime;

  if (Run_ProcessRoomChange()) return FRAME_QUIT;

  Run_Trace("Debug_Poll");
  if (g_RunHooks.DebugPoll) g_RunHooks.DebugPoll();
  return FRAME_DONE;
}

void SetDeltaTime() {
  int64_t now = Timer_GetMicroseconds();
  int64_t interval = -1;
  if (g_TimingMethod == 3 && g_RunHooks.DisplayFrameInterval) interval = g_RunHooks.DisplayFrameInterval();
  if (interval >= 0)
    g_DeltaTime = interval;
  else if (g_LastFrameEndTime < 0 || g_FramesSinceStart == 0)
    g_DeltaTime = TargetPeriod();
  else
    g_DeltaTime = now - g_LastFrameEndTime;
  g_LastFrameEndTime = now;
  ++g_FramesSinceStart;
}
}  // namespace

void Run_SetTimingMethod(int32_t method) {
  g_TimingMethod = method;
  g_GameClock.m_fixedStep.store(method == 0 || method == 1 || method == 3);
}

Mutex* Run_GetMainLock() {
  if (!s_pMainLock) s_pMainLock = new Mutex("g_pBufferMutex");
  return s_pMainLock;
}

void Run_InitGlobals() {
  g_fGameRunning = false;
  g_fDebuggerPause = false;
  g_fQuitReceived = false;
  g_fWaitingForDebugger = false;
  g_FrameStartTime = 0;
  g_PreviousLoopTime = 0;
  g_SecondStartTime = 0;
  g_FramesThisSecond = 0;
  g_FPS = 0;
  g_FrameCounter = 0;
  g_FramesSinceStart = 0;
  g_LastFrameEndTime = -1;
  g_DeltaTime = 0;
  g_TimingMethod = 1;
  g_fFrameWaitEnabled = true;
  g_fFrameFixedStep = true;
  g_FrameTargetRate = 60;
  g_SwapInterval = 0;
  g_fWindowResized = false;
  g_fDrawingEnabled = true;
  g_DrawnFrames = 0;
  New_Room = ROOM_CHANGE_NONE;
  s_pFrameBodyOverride = nullptr;
  s_rollbackFrame = -1;
  Run_GetMainLock();
}

int32_t Run_SwapInterval(int32_t refreshRate, int32_t rate, bool vsync, bool fixed, int64_t* wait) {
  int32_t interval = vsync ? 1 : 0;
  if (fixed && rate > 0) {
    // Nearest integer, a fraction of exactly one half rounding down.
    int32_t r = (2 * refreshRate + rate - 1) / (2 * rate);
    if (r < 5) {
      if (r > interval) interval = r;
      *wait = 0;
    }
  }
  return interval;
}

int32_t Run_Frame() {
  Nursery_Reset();
  Run_Trace("Nursery_Reset");

  int64_t now = Timer_GetMicroseconds();
  int64_t delta = now - g_PreviousLoopTime;
  g_PreviousLoopTime = now;
  if (now < g_FrameStartTime) g_FrameStartTime = now;
  if (g_RunHooks.AdvanceTimeSources) g_RunHooks.AdvanceTimeSources(delta);

  g_GameClock.Tick();
  bool fixed = g_GameClock.m_fixedStep.load();
  int32_t rate = fixed ? static_cast<int32_t>(g_GameClock.GetFPS()) : 60;
  g_fFrameFixedStep = fixed;
  g_FrameTargetRate = rate;

  int64_t elapsed = now - g_FrameStartTime;
  int64_t wait = 0;
  if (fixed && rate > 0) {
    wait = 1000000 / rate - elapsed;
    if (wait < 0) wait = 0;
    if (wait > 1000000) wait = 1000000;
  }

  if (g_fFrameWaitEnabled && g_TimingMethod != TIMING_METHOD_FREE) {
    Run_Trace("Wait");
    int32_t refreshRate = 0;
    bool vsync = false;
    if ((g_TimingMethod == 1 || g_TimingMethod == 3) && g_RunHooks.DisplayTiming &&
        g_RunHooks.DisplayTiming(&refreshRate, &vsync))
      g_SwapInterval = Run_SwapInterval(refreshRate, rate, vsync, fixed, &wait);
    if (g_pJobManager) wait = g_pJobManager->RunMainThreadJobs(wait);
    if (wait > 0) wait = FreeDiscardedObjects(wait);
    if (g_RunHooks.TrimSpriteCache) g_RunHooks.TrimSpriteCache();
    Timer_Sleep(wait, true);
  }

  if (!g_fGameRunning) return 60;

  // The frame's work begins now, after the wait.
  now = Timer_GetMicroseconds();
  g_FrameStartTime = now;
  if (now / 1000000 != g_SecondStartTime / 1000000) {
    g_FPS = g_FramesThisSecond;
    g_FramesThisSecond = 0;
    g_SecondStartTime = now;
  }
  ++g_FramesThisSecond;
  ++g_FrameCounter;

  {
    MainLock lock;
    LockedResult result = FRAME_DONE;
    try {
      result = LockedFrame();
    } catch (XevQTXException& e) {
      Error_UnhandledException(XevQTXException::GetValue(&e));
    }
    if (result == FRAME_QUIT) return 60;
    if (result == FRAME_PAUSED) return rate;
    Run_Trace("delta_time");
    SetDeltaTime();
  }
  return static_cast<int32_t>(g_GameClock.GetFPS());
}

void Run_FrameStartPiece() {
  if (g_RunHooks.FlushRenderState) g_RunHooks.FlushRenderState();
}

void Run_FrameBody() {
  Run_Trace("Run_FrameBody");
  if (s_pFrameBodyOverride) {
    s_pFrameBodyOverride(s_frameBodyOverrideArg);
    return;
  }
  if (g_RunHooks.PauseEventStep) g_RunHooks.PauseEventStep();
  Run_FrameStartPiece();
  if (g_RunHooks.LoadQueuedGame) {
    Run_Trace("LoadQueuedGame");
    g_RunHooks.LoadQueuedGame();
  }
  Run_InputPass();
  if (g_fPauseWhenUnfocused && g_RunHooks.WindowIsActive && !g_RunHooks.WindowIsActive()) return;
  Run_Update();
  if (New_Room != ROOM_CHANGE_NONE) return;
  Run_Draw();
  Run_Collect();
}

void Run_InputPass() {
  Run_Trace("IO_StartStep");
  if (g_RunHooks.IO_StartStep) g_RunHooks.IO_StartStep();
  Run_Trace("Plimsa_Update");
  if (g_RunHooks.Plimsa_Update) g_RunHooks.Plimsa_Update();
}

void Run_Update() {
  Run_Trace("Run_Update");
  const RunHooks& h = g_RunHooks;

  if (g_fWindowResized) {
    g_fWindowResized = false;
    RemoveDestroyed();
    Run_Trace("WindowResize");
    if (h.WindowResizeEvent) h.WindowResizeEvent();
    Run_ProcessDeferred();
    RemoveDestroyed();
    if (New_Room != ROOM_CHANGE_NONE) return;
  }

  // Previous positions and image animation.
  Run_Trace("AdvanceImage");
  for (CInstance* inst = RoomList_First(); inst; inst = inst->m_pNext) {
    inst->xprevious = inst->x;
    inst->yprevious = inst->y;
    Run_AdvanceImage(inst);
  }
  Run_ProcessDeferred();
  if (New_Room != ROOM_CHANGE_NONE) return;

  Run_Trace("RoomStep");
  if (h.RoomStep) h.RoomStep();
  if (h.RoomSequenceBeginStep) h.RoomSequenceBeginStep();
  if (UpdatePass("BeginStep", h.BeginStepPass)) return;
  if (UpdatePass("NetworkingAsync", h.NetworkingAsyncPass)) return;
  if (UpdatePass("Timelines", h.TimelinePass)) return;
  if (UpdatePass("TimeSources", h.TimeSourcePass)) return;
  if (UpdatePass("Alarms", h.AlarmPass)) return;
  if (UpdatePass("Keyboard", h.KeyboardPass)) return;
  if (UpdatePass("Joystick", h.JoystickPass)) return;
  if (UpdatePass("Mouse", h.MousePass)) return;
  Run_Trace("LayerEffects");
  if (h.LayerEffects) h.LayerEffects();
  if (h.SequenceInstances) h.SequenceInstances();
  if (h.RoomSequenceStep) h.RoomSequenceStep();
  if (UpdatePass("Step", h.StepPass)) return;
  if (UpdatePass("SequenceFollowUp", h.SequenceFollowUp)) return;

  // Motion.
  Run_Trace("Motion");
  bool physicsStepped = false;
  if (h.PhysicsStep) physicsStepped = h.PhysicsStep(static_cast<int32_t>(g_GameClock.GetFPS()), false);
  if (!physicsStepped) {
    // A pass like the event passes: it reads and advances the pass counter
    // and skips destroyed, deactivated and deferred-destroy instances and
    // those made after it began (by an end-of-path event), which wait for
    // the next frame.
    const int64_t stamp = g_EventPassCounter++;
    constexpr uint32_t skip = INSTFLAG_MARKED_DESTROYED | INSTFLAG_DEACTIVATED | INSTFLAG_DESTROY_DEFERRED;
    InstanceSet before;
    InstanceLists_CollectRoom(&before);
    for (int32_t i = 0; i < before.m_count; ++i) {
      CInstance* inst = before.m_pItems[i];
      if ((inst->m_instFlags & skip) || inst->m_eventStamp > stamp) continue;
      if (h.ApplyFrictionAndGravity) h.ApplyFrictionAndGravity(inst);
      if (h.AdvancePath && h.AdvancePath(inst) && h.PerformInstanceEvent) h.PerformInstanceEvent(inst, inst, 7, 8);
      // Through the setter, so the collision trees hear of the move.
      if (inst->hspeed != 0 || inst->vspeed != 0) inst->SetPosition(inst->x + inst->hspeed, inst->y + inst->vspeed);
    }
  }
  Run_ProcessDeferred();
  if (New_Room != ROOM_CHANGE_NONE) return;

  if (UpdatePass("Boundary", h.BoundaryPass)) return;
  if (UpdatePass("Async", h.AsyncPass)) return;
  if (!physicsStepped && UpdatePass("Collision", h.CollisionPass)) return;
  Run_Trace("EndStep");
  if (h.RoomSequenceEndStep) h.RoomSequenceEndStep();
  if (h.EndStepPass) h.EndStepPass();
  Run_ProcessDeferred();
  if (New_Room != ROOM_CHANGE_NONE) return;
  if (UpdatePass("Particles", h.ParticlesPass)) return;
}

void Run_Draw() {
  Run_Trace("Run_Draw");
  if (g_RunHooks.TextureLoadStep) g_RunHooks.TextureLoadStep();
  RemoveDestroyed();
  if (g_fDrawingEnabled) {
    if (g_RunHooks.DrawRoom) g_RunHooks.DrawRoom();
    Run_ProcessDeferred();
  }
  if (g_RunHooks.VideoStep) g_RunHooks.VideoStep();
  Run_ProcessDeferred();
  // The count stops at its largest value rather than overflowing.
  if (g_DrawnFrames < INT32_MAX) ++g_DrawnFrames;
}

void Run_Collect() {
  if (New_Room != ROOM_CHANGE_NONE) return;
  Run_Trace("GC_Collect");
  GC_Collect(-1);
}

bool Run_ProcessRoomChange() {
  int32_t code = New_Room;
  if (code == ROOM_CHANGE_NONE) return false;
  Run_Trace("Run_ProcessRoomChange");
  if (code == ROOM_CHANGE_QUIT || code == ROOM_CHANGE_ABORT) {
    g_fGameRunning = false;
    return true;
  }
  if (code == ROOM_CHANGE_RESTART) {
    if (g_RunHooks.RestartTimeSources) g_RunHooks.RestartTimeSources();
    Run_EndGame();
    Run_StartGame(true);
    return false;
  }
  SwitchRoom(code);
  return false;
}

void Run_ProcessDeferred() {
  const RunHooks& h = g_RunHooks;
  Run_ProcessDeferredInstances();
  if (h.RejoinObjectLists) h.RejoinObjectLists();
  if (h.DepthChanges) h.DepthChanges();
  if (h.ParticleSystemFrees) h.ParticleSystemFrees();
  if (h.LayerElementRemovals) h.LayerElementRemovals();
  if (h.AudioSubTick) h.AudioSubTick();
}

void Run_AdvanceImage(CInstance* instance) {
  // Without a sprite the index only advances by the image speed; there is
  // no frame count to wrap at (sprites bring the rest).
  instance->image_index += instance->image_speed;
}

void Run_SetFrameBodyOverride(TFrameBodyOverride callback, uint8_t arg) {
  s_pFrameBodyOverride = callback;
  s_frameBodyOverrideArg = arg;
}
uint8_t* Run_GetFrameBodyOverrideArg() { return &s_frameBodyOverrideArg; }
int64_t Run_GetRollbackFrame() { return s_rollbackFrame; }
void Run_SetRollbackFrame(int64_t frame) { s_rollbackFrame = frame; }
int32_t Run_GetRollbackValue() { return s_rollbackValue; }
void Run_SetRollbackValue(int32_t value) { s_rollbackValue = value; }
bool Run_GetRollbackActive() { return s_fRollbackActive; }
void Run_SetRollbackActive(bool active) { s_fRollbackActive = active; }
CRoom* Run_GetCurrentRoom() { return g_pCurrentRoom; }
