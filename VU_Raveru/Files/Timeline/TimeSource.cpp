#include "VU_Raveru/Files/Timeline/TimeSource.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"

// Keeps a struct or method callback alive while a source holds it.
class TSCallback_GCProxy : public XevObjectBase {
 public:
  explicit TSCallback_GCProxy(XevObjectBase* target) : XevObjectBase(0, VALUE_UNSET), m_pTarget(target) {
    XevObjectBase_JoinCollector(this);
    m_kind = OBJECT_KIND_CONTAINER;
    GC_AddRoot(this);
    GC_WriteBarrier(this, target);
  }
  bool Mark(uint32_t* bitmap, int32_t bitCount) override {
    if (!XevObjectBase::Mark(bitmap, bitCount)) return false;
    if (m_pTarget) XevObjectBase_PushToMarkStack(m_pTarget, false, this);
    return true;
  }
  void Free(bool keepMap) override {
    ReleaseVariables(keepMap, nullptr);
    delete this;
  }
  void FreeDeferred(bool keepMap, DeferredFreeList* list) override {
    ReleaseVariables(keepMap, list);
    delete this;
  }
  XevObjectBase* m_pTarget;
};

namespace {
const char kIndexMessage[] = "Error: Index %d does not correspond to an existing time source\n";
const char kBuiltInDestroy[] = "Error: Cannot destroy a built-in time source\n";
const char kNoCallLaterRoot[] = "Error: Failed to find the self-destructing time source parent\n";
const char kCreateFailed[] = "Error: Failed to create the time source\n";

int32_t s_nextIndex = 0;
CTimeSource* s_roots[3] = {nullptr, nullptr, nullptr};
std::map<int32_t, CTimeSource*>* s_pRegistry = nullptr;

void Print(const char* format, int32_t index) { g_pDebugConsole->Output(format, index); }
void Print(const char* text) { g_pDebugConsole->Output("%s", text); }

CTimeSource* Lookup(int32_t index) {
  if (!s_pRegistry) return nullptr;
  auto it = s_pRegistry->find(index);
  return it == s_pRegistry->end() ? nullptr : it->second;
}
// The registered source, or null after the index message.
CTimeSource* LookupOrReport(int32_t index) {
  CTimeSource* source = Lookup(index);
  if (!source) Print(kIndexMessage, index);
  return source;
}
void Unregister(CTimeSource* source) {
  if (s_pRegistry) s_pRegistry->erase(source->m_index);
}
void UnregisterTree(CTimeSource* source, bool self) {
  for (CTimeSource* child : source->m_children) UnregisterTree(child, true);
  if (self) Unregister(source);
}
bool IsConfigurable(const CTimeSource* s) {
  return s->m_kind == TS_KIND_CONFIGURABLE || s->m_kind == TS_KIND_SELF_DESTRUCTING;
}
CConfigurableTimeSource* AsConfigurable(CTimeSource* s) {
  return s && IsConfigurable(s) ? static_cast<CConfigurableTimeSource*>(s) : nullptr;
}
bool IsStateful(const CTimeSource* s) { return s->m_kind != TS_KIND_STATELESS; }

// Marks the subtree destroyed (the update deletes it later).
void MarkTree(CTimeSource* source, bool self) {
  for (CTimeSource* child : source->m_children) MarkTree(child, true);
  if (self) source->MarkDestroyed();
}
}  // namespace

// CTimeSource ---------------------------------------------------------------

CTimeSource::CTimeSource(int32_t kind, int32_t index) : m_kind(kind) {
  if (index >= 0) {
    m_index = index;
    s_nextIndex = index + 1;
  } else {
    m_index = s_nextIndex++;
  }
}

CTimeSource::~CTimeSource() {
  std::vector<CTimeSource*> children;
  children.swap(m_children);
  for (CTimeSource* child : children) delete child;
}

void CTimeSource::DestroyChild(CTimeSource* child) {
  if (child == this) {
    std::vector<CTimeSource*> children;
    children.swap(m_children);
    for (CTimeSource* c : children) delete c;
    return;
  }
  RemoveChild(child);
  delete child;
}

CTimeSource* CTimeSource::GetParent() { return this; }

void CTimeSource::Advance(int64_t delta) { m_accumulatedDelta += delta; }

bool CTimeSource::FindRunningCallback() {
  for (CTimeSource* child : m_children)
    if (child->FindRunningCallback()) return true;
  return false;
}

void CTimeSource::MarkDestroyed() {}

void CTimeSource::DistributeTicks() {
  int64_t delta = m_accumulatedDelta;
  std::vector<CTimeSource*> children = m_children;
  for (CTimeSource* child : children) child->Advance(delta);
  m_accumulatedDelta = 0;
}

bool CTimeSource::HasChild(const CTimeSource* child, int32_t index) const {
  for (const CTimeSource* c : m_children)
    if (c == child && c->m_index == index) return true;
  return false;
}

void CTimeSource::RemoveChild(CTimeSource* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) m_children.erase(it);
}

void CTimeSource::Update() {
  // Callbacks may create and destroy sources: walk a copy and skip what
  // left the live list (pointer and index, so a reused address is no match).
  std::vector<std::pair<CTimeSource*, int32_t>> copy;
  copy.reserve(m_children.size());
  for (CTimeSource* c : m_children) copy.emplace_back(c, c->m_index);
  for (auto& entry : copy) {
    CTimeSource* child = entry.first;
    if (!HasChild(child, entry.second)) continue;
    CConfigurableTimeSource* configurable = AsConfigurable(child);
    if (configurable && configurable->m_fDestroyed) {
      RemoveChild(child);
      delete child;
      continue;
    }
    if (configurable && configurable->m_state == TS_STATE_ACTIVE && configurable->m_elapsed >= configurable->m_period)
      configurable->Fire();
    if (!HasChild(child, entry.second)) continue;
    child->Update();
    if (configurable && configurable->m_fDestroyed && HasChild(child, entry.second)) {
      RemoveChild(child);
      delete child;
    }
  }
}

void CTimeSource::SetTreeState(int32_t state) {
  if (IsStateful(this)) static_cast<CStatefulTimeSource*>(this)->m_state = state;
  for (CTimeSource* child : m_children) child->SetTreeState(state);
}

void CTimeSource::PauseTree() {
  if (IsStateful(this)) {
    auto* s = static_cast<CStatefulTimeSource*>(this);
    if (s->m_state == TS_STATE_ACTIVE) s->m_state = TS_STATE_PAUSED;
  }
  for (CTimeSource* child : m_children) child->PauseTree();
}

void CTimeSource::ResumeTree() {
  if (IsStateful(this)) {
    auto* s = static_cast<CStatefulTimeSource*>(this);
    if (s->m_state == TS_STATE_PAUSED) s->m_state = TS_STATE_ACTIVE;
  }
  for (CTimeSource* child : m_children) child->ResumeTree();
}

void CTimeSource::StopTree() {
  if (CConfigurableTimeSource* c = AsConfigurable(this)) {
    if (c->m_state != TS_STATE_INITIAL && c->m_repsRemaining != 0) {
      c->m_state = TS_STATE_STOPPED;
      c->m_elapsed = 0;
    }
  }
  for (CTimeSource* child : m_children) child->StopTree();
}

void CTimeSource::Reset() {
  SetTreeState(TS_STATE_INITIAL);
  if (CConfigurableTimeSource* c = AsConfigurable(this)) {
    c->m_repsRemaining = c->m_repetitions;
    c->m_elapsed = 0;
    c->m_repsCompleted = 0;
  }
}

CTimeSource* CTimeSource::FindInTree(int32_t index) {
  if (m_index == index) return this;
  for (CTimeSource* child : m_children)
    if (CTimeSource* found = child->FindInTree(index)) return found;
  return nullptr;
}

// CStatefulTimeSource ------------------------------------------------------

void CStatefulTimeSource::Start() { SetTreeState(TS_STATE_ACTIVE); }

// CConfigurableTimeSource --------------------------------------------------

CConfigurableTimeSource::CConfigurableTimeSource(CTimeSource* parent, int32_t kind)
    : CStatefulTimeSource(kind, -1), m_pParent(parent) {
  RValue_InitUnset(&m_callback);
  m_callback.flags = 0;
  RValue_InitUnset(&m_arguments);
  m_arguments.flags = 0;
}

CConfigurableTimeSource::~CConfigurableTimeSource() {
  ReleaseCallback();
  ReleaseArguments();
}

void CConfigurableTimeSource::DestroyChild(CTimeSource* child) {
  RemoveChild(child);
  delete child;
}

void CConfigurableTimeSource::Advance(int64_t delta) {
  m_accumulatedDelta = delta;
  if (m_state == TS_STATE_ACTIVE) m_elapsed += m_units == TS_UNITS_SECONDS ? delta : 1;
  std::vector<CTimeSource*> children = m_children;
  for (CTimeSource* child : children) child->Advance(delta);
  m_accumulatedDelta = 0;
}

bool CConfigurableTimeSource::FindRunningCallback() {
  return m_fInCallback || CTimeSource::FindRunningCallback();
}

void CConfigurableTimeSource::MarkDestroyed() { m_fDestroyed = true; }

void CConfigurableTimeSource::Start() {
  if (m_repsRemaining == 0) {
    m_repsRemaining = m_repetitions;
    m_elapsed = 0;
  }
  SetTreeState(TS_STATE_ACTIVE);
}

void CConfigurableTimeSource::ReleaseCallback() {
  if (m_pProxy) {
    m_pProxy->m_pTarget = nullptr;
    GC_RemoveRoot(m_pProxy);
    m_pProxy = nullptr;
    // The proxy held the object; the value only points at it.
    RValue_InitUnset(&m_callback);
    return;
  }
  RValue_Destroy(&m_callback);
  RValue_InitUnset(&m_callback);
}

void CConfigurableTimeSource::ReleaseArguments() {
  if ((m_arguments.kind & KIND_MASK) == VALUE_ARRAY && m_arguments.pArr) {
    GC_RemoveRoot(static_cast<XevObjectBase*>(m_arguments.pArr->m_pThing));
    RValue_Destroy(&m_arguments);
  }
  RValue_InitUnset(&m_arguments);
  delete[] m_ppArgs;
  m_ppArgs = nullptr;
  m_argCount = 0;
}

void CConfigurableTimeSource::SetCallback(const RValue* callback) {
  ReleaseCallback();
  if ((callback->kind & KIND_MASK) == VALUE_OBJECT && callback->pObj) {
    m_pProxy = new TSCallback_GCProxy(callback->pObj);
    m_callback.kind = VALUE_OBJECT;
    m_callback.flags = 0;
    m_callback.pObj = callback->pObj;
    return;
  }
  RValue_CopyConstruct(&m_callback, callback);
}

bool CConfigurableTimeSource::Configure(double period, int32_t units, const RValue* callback,
                                        const RValue* arguments, int64_t repetitions, int32_t expiryType) {
  // Every check reports; a configuration with any bad value is not taken.
  bool ok = true;
  if (units != TS_UNITS_SECONDS && units != TS_UNITS_FRAMES) {
    Error_Report("Illegal time source unit type: %d", units);
    ok = false;
  }
  if (units == TS_UNITS_FRAMES) {
    if (period < 1) Print("Warning: Frame-based time source period was too low and will be clipped (min: 1).\n");
    if (std::isfinite(period) && period != std::trunc(period))
      Print("Warning: Non-integral period for a frame-based time source will be converted to an integer.\n");
  } else if (units == TS_UNITS_SECONDS) {
    if (period < 1e-6) Print("Warning: Second-based time source period was too low and will be clipped (min: 1e-6).\n");
  } else {
    Print("Error: Time source units were invalid and so the period could not be validated.\n");
    Error_Report("Illegal time source unit type: %d", units);
  }
  if (!callback || !FunctionValue_IsCallable(callback)) {
    Error_Report("Time source callback must be a method or function");
    ok = false;
  }
  RefArray* argArray = nullptr;
  if (arguments && (arguments->kind & KIND_MASK) != VALUE_UNDEFINED && (arguments->kind & KIND_MASK) != VALUE_UNSET) {
    argArray = (arguments->kind & KIND_MASK) == VALUE_ARRAY ? arguments->pArr : nullptr;
    if (!argArray || (argArray->m_length > 0 && !argArray->m_pItems)) {
      Error_Report("Time source callback arguments must be an array");
      ok = false;
    }
  }
  if (repetitions == 0 || repetitions < -1) {
    Error_Report("Illegal time source repetition value: %d", static_cast<int32_t>(repetitions));
    ok = false;
  }
  if (expiryType != 0 && expiryType != 1) {
    Error_Report("Illegal time source expiry type: %d", expiryType);
    ok = false;
  }
  if (!ok) return false;

  double p = units == TS_UNITS_SECONDS ? (std::isnan(period) ? 1e-6 : std::max(period, 1e-6)) * 1000000.0
                                       : (std::isnan(period) ? 1.0 : std::max(period, 1.0));
  m_period = p > 9.223372036854775e18 ? static_cast<int64_t>(0x7ffffffffffffc00LL) : static_cast<int64_t>(p);
  m_units = units;
  m_repetitions = repetitions;
  m_expiryType = expiryType;
  SetCallback(callback);

  ReleaseArguments();
  if (argArray) {
    // A private copy owned by the current self, kept as a root.
    int32_t n = argArray->m_length;
    RValue_MakeArray(&m_arguments, n);
    RefArray* copy = m_arguments.pArr;
    copy->m_pOwner = g_pCurrentSelf;
    XevObjectBase* thing = static_cast<XevObjectBase*>(copy->m_pThing);
    GC_AddRoot(thing);
    GC_PushRoot(thing);
    for (int32_t i = 0; i < n; ++i) RValue_Assign(&copy->m_pItems[i], &argArray->m_pItems[i]);
    GC_PopRoots(1);
    m_argCount = n;
    m_ppArgs = new RValue*[n > 0 ? n : 1];
    for (int32_t i = 0; i < n; ++i) m_ppArgs[i] = &copy->m_pItems[i];
  }

  SetTreeState(TS_STATE_INITIAL);
  m_elapsed = 0;
  m_repsCompleted = 0;
  m_repsRemaining = m_repetitions;
  return true;
}

void CConfigurableTimeSource::Fire() {
  ++m_repsCompleted;
  if (m_repsRemaining > 0) --m_repsRemaining;
  if (m_repsRemaining != 0) {
    m_elapsed = m_elapsed < m_period ? m_elapsed - m_period : m_elapsed % m_period;
  } else {
    m_elapsed = m_period;
    if (m_kind == TS_KIND_SELF_DESTRUCTING)
      m_fDestroyed = true;
    else
      m_state = TS_STATE_STOPPED;
  }
  // The callback may reconfigure this source: call through copies so the
  // function and its arguments outlive the call.
  RValue callee;
  RValue_CopyConstruct(&callee, &m_callback);
  RValue args;
  RValue_CopyConstruct(&args, &m_arguments);
  std::vector<RValue*> pointers(m_ppArgs, m_ppArgs + m_argCount);
  RValue result = RValue_Undefined();
  m_fInCallback = true;
  CInstance* global = reinterpret_cast<CInstance*>(g_pGlobalObject);
  FunctionValue_Call(global, global, &result, m_argCount, &callee, pointers.empty() ? nullptr : pointers.data());
  m_fInCallback = false;
  RValue_Destroy(&result);
  RValue_Destroy(&args);
  RValue_Destroy(&callee);
}

void CSelfDestructingTimeSource::Fire() { CConfigurableTimeSource::Fire(); }

// Cores ---------------------------------------------------------------------

void TimeSource_Init() {
  if (!s_roots[0]) s_roots[0] = new CTimeSource(TS_KIND_STATELESS, 0);
  if (!s_roots[1]) {
    auto* game = new CStatefulTimeSource(TS_KIND_STATEFUL, 1);
    game->m_state = TS_STATE_ACTIVE;
    s_roots[1] = game;
  }
  if (!s_roots[2]) s_roots[2] = new CTimeSource(TS_KIND_STATELESS, 2);
  if (!s_pRegistry) {
    s_pRegistry = new std::map<int32_t, CTimeSource*>();
    (*s_pRegistry)[0] = s_roots[0];
    (*s_pRegistry)[1] = s_roots[1];
  }
}

void TimeSource_Shutdown() {
  for (CTimeSource*& root : s_roots) {
    delete root;
    root = nullptr;
  }
  delete s_pRegistry;
  s_pRegistry = nullptr;
}

CTimeSource* TimeSource_GetRoot(int32_t index) { return index >= 0 && index < 3 ? s_roots[index] : nullptr; }
CTimeSource* TimeSource_Find(int32_t index) { return Lookup(index); }
bool TimeSource_Exists(int32_t index) { return Lookup(index) != nullptr; }

int32_t TimeSource_Create(int32_t parentIndex, double period, int32_t units, const RValue* callback,
                          const RValue* arguments, int64_t repetitions, int32_t expiryType) {
  CTimeSource* parent = LookupOrReport(parentIndex);
  if (!parent) return -1;
  auto* source = new CConfigurableTimeSource(parent);
  if (!source->Configure(period, units, callback, arguments, repetitions, expiryType)) {
    delete source;
    Print(kCreateFailed);
    return -1;
  }
  parent->m_children.push_back(source);
  (*s_pRegistry)[source->m_index] = source;
  return source->m_index;
}

int32_t TimeSource_CallLater(double period, int32_t units, const RValue* callback, bool loop) {
  CTimeSource* root = s_roots[2];
  if (!root) {
    Print(kNoCallLaterRoot);
    return -1;
  }
  auto* source = new CSelfDestructingTimeSource(root);
  if (!source->Configure(period, units, callback, nullptr, loop ? -1 : 1, 1)) {
    delete source;
    Print(kCreateFailed);
    return -1;
  }
  source->Start();
  root->m_children.push_back(source);
  return source->m_index;
}

void TimeSource_CancelCall(int32_t index) {
  CTimeSource* root = s_roots[2];
  if (!root) {
    Print(kNoCallLaterRoot);
    return;
  }
  CTimeSource* source = root->FindInTree(index);
  if (!source) {
    Print(kIndexMessage, index);
    return;
  }
  if (source == root) {
    Print(kBuiltInDestroy);
    return;
  }
  if (source->FindRunningCallback()) {
    source->MarkDestroyed();
    return;
  }
  source->GetParent()->DestroyChild(source);
}

void TimeSource_Destroy(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source) return;
  if (!IsConfigurable(source)) {
    Print(kBuiltInDestroy);
    return;
  }
  if (!source->m_children.empty()) {
    Print("Error: Cannot destroy the time source (index %d) until its children have been destroyed\n", index);
    return;
  }
  Unregister(source);
  auto* c = static_cast<CConfigurableTimeSource*>(source);
  if (c->m_fInCallback) {
    c->MarkDestroyed();
    return;
  }
  c->GetParent()->DestroyChild(c);
}

void TimeSource_DestroyTree(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source) return;
  bool root = !IsConfigurable(source);
  UnregisterTree(source, index >= 2);
  if (source->FindRunningCallback()) {
    MarkTree(source, !root);
    return;
  }
  source->GetParent()->DestroyChild(source);
}

void TimeSource_Start(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source) return;
  if (source->m_kind != TS_KIND_STATEFUL && source->m_kind != TS_KIND_CONFIGURABLE) {
    Print("Error: Cannot change the state of a stateless built-in time source\n");
    return;
  }
  static_cast<CStatefulTimeSource*>(source)->Start();
}

namespace {
bool StateChangeAllowed(CTimeSource* source) {
  if (source->m_kind == TS_KIND_STATEFUL || source->m_kind == TS_KIND_CONFIGURABLE) return true;
  Print("Error: Cannot change the state of a stateless built-in time source\n");
  return false;
}
CConfigurableTimeSource* ResettableOrReport(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source) return nullptr;
  if (!IsConfigurable(source)) {
    Print("Error: Cannot reset a built-in time source\n");
    return nullptr;
  }
  return static_cast<CConfigurableTimeSource*>(source);
}
CConfigurableTimeSource* ConfigurableOrNull(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  return source ? AsConfigurable(source) : nullptr;
}
}  // namespace

void TimeSource_Pause(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (source && StateChangeAllowed(source)) source->PauseTree();
}

void TimeSource_Resume(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (source && StateChangeAllowed(source)) source->ResumeTree();
}

void TimeSource_Stop(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source) return;
  if (!IsConfigurable(source)) {
    Print("Error: Cannot stop a built-in time source\n");
    return;
  }
  source->StopTree();
}

void TimeSource_Reset(int32_t index) {
  if (CConfigurableTimeSource* source = ResettableOrReport(index)) source->Reset();
}

void TimeSource_Reconfigure(int32_t index, double period, int32_t units, const RValue* callback,
                            const RValue* arguments, int64_t repetitions, int32_t expiryType) {
  if (CConfigurableTimeSource* source = ResettableOrReport(index))
    source->Configure(period, units, callback, arguments, repetitions, expiryType);
}

int64_t TimeSource_GetParent(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  return s ? s->m_pParent->m_index : -1;
}

double TimeSource_GetPeriod(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  if (!s) return -1;
  return s->m_units == TS_UNITS_SECONDS ? static_cast<double>(s->m_period) / 1000000.0
                                        : static_cast<double>(s->m_period);
}

double TimeSource_GetTimeRemaining(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  if (!s) return -1;
  double remaining = static_cast<double>(std::max<int64_t>(s->m_period - s->m_elapsed, 0));
  return s->m_units == TS_UNITS_SECONDS ? remaining / 1000000.0 : remaining;
}

int64_t TimeSource_GetRepsCompleted(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  return s ? s->m_repsCompleted : -1;
}
int64_t TimeSource_GetRepsRemaining(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  return s ? s->m_repsRemaining : -1;
}
int64_t TimeSource_GetUnits(int32_t index) {
  CConfigurableTimeSource* s = ConfigurableOrNull(index);
  return s ? s->m_units : -1;
}

int64_t TimeSource_GetState(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  if (!source || (source->m_kind != TS_KIND_STATEFUL && source->m_kind != TS_KIND_CONFIGURABLE)) return -1;
  return static_cast<CStatefulTimeSource*>(source)->m_state;
}

const std::vector<CTimeSource*>* TimeSource_GetChildren(int32_t index) {
  CTimeSource* source = LookupOrReport(index);
  return source ? &source->m_children : nullptr;
}

int32_t TimeSource_Count() {
  int32_t count = s_roots[2] ? static_cast<int32_t>(s_roots[2]->m_children.size()) : 0;
  if (s_pRegistry) count += static_cast<int32_t>(s_pRegistry->size());
  return count - 2;
}

void TimeSource_AdvanceRoots(int64_t delta) {
  if (s_roots[0]) s_roots[0]->Advance(delta);
  if (s_roots[2]) s_roots[2]->Advance(delta);
}

void TimeSource_Step(int64_t deltaTime) {
  if (s_roots[0]) s_roots[0]->DistributeTicks();
  if (s_roots[2]) s_roots[2]->DistributeTicks();
  if (s_roots[1]) {
    s_roots[1]->Advance(deltaTime);
    s_roots[1]->DistributeTicks();
  }
  for (int32_t i : {0, 2, 1})
    if (s_roots[i]) s_roots[i]->Update();
}

void TimeSource_OnGameRestart() {
  if (s_roots[2]) s_roots[2]->DestroyChild(s_roots[2]);
}
