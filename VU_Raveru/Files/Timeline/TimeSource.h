// Time sources: hierarchical timers counting seconds or frames under three
// built-in roots (0 global, 1 game, 2 the hidden parent of call_later
// sources). Time flows from a parent to its children; state changes apply
// to a whole subtree. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "VU_Raveru/Files/Code/RValue.h"

class TSCallback_GCProxy;

// Script references to sources: (REFTYPE_TIME_SOURCE << 32) | index.
constexpr uint32_t REFTYPE_TIME_SOURCE = 0x8000005;

enum TimeSourceKind : int32_t {
  TS_KIND_STATELESS = 0,
  TS_KIND_STATEFUL = 1,
  TS_KIND_CONFIGURABLE = 2,
  TS_KIND_SELF_DESTRUCTING = 3,
};
enum TimeSourceState : int32_t { TS_STATE_INITIAL = 0, TS_STATE_ACTIVE = 1, TS_STATE_PAUSED = 2, TS_STATE_STOPPED = 3 };
enum TimeSourceUnits : int32_t { TS_UNITS_SECONDS = 0, TS_UNITS_FRAMES = 1 };
// Index of the game time source (the root advanced by delta_time).
constexpr int32_t TS_GAME_ROOT = 1;

class CTimeSource {
 public:
  // Built-in roots take a fixed index; others take the next one.
  CTimeSource(int32_t kind, int32_t index);
  virtual ~CTimeSource();
  CTimeSource(const CTimeSource&) = delete;
  CTimeSource& operator=(const CTimeSource&) = delete;

  // Given itself, deletes every child; else deletes that child.
  virtual void DestroyChild(CTimeSource* child);
  // The parent; a root is its own parent.
  virtual CTimeSource* GetParent();
  virtual void Advance(int64_t delta);
  // Whether a callback of this subtree is running now.
  virtual bool FindRunningCallback();
  virtual void MarkDestroyed();

  // Hands the accumulated delta to every child, then clears it.
  void DistributeTicks();
  // Fires the due children and prunes destroyed ones, depth first.
  void Update();
  void PauseTree();
  void ResumeTree();
  void StopTree();
  void Reset();
  // State of the source and of all its descendants (stateless ones keep none).
  void SetTreeState(int32_t state);
  // Depth-first search of the subtree (this included).
  CTimeSource* FindInTree(int32_t index);
  bool HasChild(const CTimeSource* child, int32_t index) const;
  // Takes the child out of the list without deleting it.
  void RemoveChild(CTimeSource* child);

  int64_t m_accumulatedDelta = 0;
  std::vector<CTimeSource*> m_children;
  int32_t m_kind;
  int32_t m_index;
};

class CStatefulTimeSource : public CTimeSource {
 public:
  CStatefulTimeSource(int32_t kind, int32_t index) : CTimeSource(kind, index) {}
  virtual void Start();
  int32_t m_state = TS_STATE_INITIAL;
};

class CConfigurableTimeSource : public CStatefulTimeSource {
 public:
  CConfigurableTimeSource(CTimeSource* parent, int32_t kind = TS_KIND_CONFIGURABLE);
  ~CConfigurableTimeSource() override;

  void DestroyChild(CTimeSource* child) override;
  CTimeSource* GetParent() override { return m_pParent; }
  void Advance(int64_t delta) override;
  bool FindRunningCallback() override;
  void MarkDestroyed() override;
  void Start() override;
  virtual void Fire();

  // Checks and stores a configuration; every bad value is reported. False
  // (and nothing changed) when a check failed.
  bool Configure(double period, int32_t units, const RValue* callback, const RValue* arguments, int64_t repetitions,
                 int32_t expiryType);
  void SetCallback(const RValue* callback);

  int64_t m_elapsed = 0;
  int64_t m_period = 1;
  bool m_fDestroyed = false;
  CTimeSource* m_pParent;
  TSCallback_GCProxy* m_pProxy = nullptr;
  RValue m_callback;
  RValue m_arguments;  // private array copy, or unset
  RValue** m_ppArgs = nullptr;
  int32_t m_argCount = 0;
  int32_t m_units = TS_UNITS_SECONDS;
  int64_t m_repetitions = 1;
  int64_t m_repsRemaining = 1;
  int64_t m_repsCompleted = 0;
  int32_t m_expiryType = 1;
  bool m_fInCallback = false;

 private:
  void ReleaseCallback();
  void ReleaseArguments();
};

// A call_later source: removed once its last repetition has fired.
class CSelfDestructingTimeSource : public CConfigurableTimeSource {
 public:
  explicit CSelfDestructingTimeSource(CTimeSource* parent)
      : CConfigurableTimeSource(parent, TS_KIND_SELF_DESTRUCTING) {}
  ~CSelfDestructingTimeSource() override = default;
  void Fire() override;
};

// Cores -------------------------------------------------------------------

void TimeSource_Init();
void TimeSource_Shutdown();
// Built-in root 0, 1 or 2 (null before TimeSource_Init).
CTimeSource* TimeSource_GetRoot(int32_t index);
CTimeSource* TimeSource_Find(int32_t index);
bool TimeSource_Exists(int32_t index);
int32_t TimeSource_Create(int32_t parent, double period, int32_t units, const RValue* callback,
                          const RValue* arguments, int64_t repetitions, int32_t expiryType);
int32_t TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop);
void TimeSource_CancelCall(int32_t index);
void TimeSource_Destroy(int32_t index);
void TimeSource_DestroyTree(int32_t index);
void TimeSource_Start(int32_t index);
void TimeSource_Pause(int32_t index);
void TimeSource_Resume(int32_t index);
void TimeSource_Stop(int32_t index);
void TimeSource_Reset(int32_t index);
void TimeSource_Reconfigure(int32_t index, double period, int32_t units, const RValue* callback,
                            const RValue* arguments, int64_t repetitions, int32_t expiryType);
// Getters give -1 for sources of the wrong kind and unknown indices.
int64_t TimeSource_GetParent(int32_t index);
double TimeSource_GetPeriod(int32_t index);
double TimeSource_GetTimeRemaining(int32_t index);
int64_t TimeSource_GetRepsCompleted(int32_t index);
int64_t TimeSource_GetRepsRemaining(int32_t index);
int64_t TimeSource_GetUnits(int32_t index);
int64_t TimeSource_GetState(int32_t index);
const std::vector<CTimeSource*>* TimeSource_GetChildren(int32_t index);
int32_t TimeSource_Count();

// Frame loop, before the wait: roots 0 and 2 take the microseconds since
// the previous reading.
void TimeSource_AdvanceRoots(int64_t delta);
// The Update's time-source step (delta_time in microseconds for root 1).
void TimeSource_Step(int64_t deltaTime);
// Game restart: every pending call_later goes.
void TimeSource_OnGameRestart();
