#include "game/qtx/Qtx.h"

#include <climits>
#include <cstddef>
#include <new>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Asset.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "game/qtx/Qtx_Engine.h"

namespace qtx {

namespace detail {

// The layer's value and stack record are the engine's, byte for byte.
static_assert(sizeof(Value) == sizeof(RValue) && alignof(Value) == alignof(RValue), "value size");
static_assert(offsetof(Value, flags) == offsetof(RValue, flags) && offsetof(Value, kind) == offsetof(RValue, kind),
              "value layout");
static_assert(kKindMask == KIND_MASK && kManagedMask == KIND_MANAGED_MASK, "kind words");
static_assert(kReal == VALUE_REAL && kUndefined == VALUE_UNDEFINED && kInt32 == VALUE_INT32 && kInt64 == VALUE_INT64 &&
                  kBool == VALUE_BOOL,
              "kinds");
static_assert(sizeof(TraceRecord) == sizeof(StackTraceRecord) &&
                  offsetof(TraceRecord, m_pName) == offsetof(StackTraceRecord, m_pName) &&
                  offsetof(TraceRecord, m_line) == offsetof(StackTraceRecord, m_line),
              "stack record layout");

StackTraceRecord*& g_rTraceTop = g_pStackTrace;
XevObjectBase*& g_rCurrentSelf = g_pCurrentSelf;

void CopyManaged(Value* dest, const Value* src) { RValue_AddRefCopy(Raw(dest), Raw(src)); }
void ReleaseManaged(Value* v) { RValue_ReleaseSlow(Raw(v)); }
void AssignSlow(Value* dest, const Value* src) { RValue_AssignSlow(Raw(dest), Raw(src)); }
double ToReal(const Value* v) { return RValue_ToReal(Raw(v)); }
int32_t ToInt32(const Value* v) { return RValue_ToInt32(Raw(v)); }
bool ToBool(const Value* v) { return RValue_ToBool(Raw(v)); }

}  // namespace detail

namespace {

// Pushes an object on the GC root stack for the stores of one write.
struct Rooted {
  explicit Rooted(XevObjectBase* obj) : m_depth(GC_RootStackDepth()) {
    if (obj) GC_PushRoot(obj);
  }
  ~Rooted() { GC_RestoreRootStackDepth(m_depth); }
  int32_t m_depth;
};

XevObjectBase* SelfObject() {
  Frame* f = Frame::Top();
  return f ? reinterpret_cast<XevObjectBase*>(f->m_pSelf) : g_pCurrentSelf;
}

const char* OwnerName(XevObjectBase* obj, int32_t id) {
  Frame* f = Frame::Top();
  XevObjectBase* other = f ? reinterpret_cast<XevObjectBase*>(f->m_pOther) : nullptr;
  return Variable_GetOwnerName(obj, other, TARGET_SELF, id);
}

// The slot of a user variable of obj for reading (own, then prototypes);
// null after the runtime's report when it was never set.
bool ReadUserVariable(XevObjectBase* obj, int32_t id, RValue* out) {
  if (obj == nullptr) {
    Error_Report("Unable to find instance for variable %s", Variable_GetName(id));
    return false;
  }
  if (RValue* slot = obj->FindOwnVariable(id); slot && RValue_Kind(slot) != VALUE_UNSET) {
    RValue_CopyConstruct(out, slot);
    return true;
  }
  if (obj->GetVariableValue(id, ARRAY_NO_INDEX, out, false, false) && RValue_Kind(out) != VALUE_UNSET) return true;
  RValue_Destroy(out);
  *out = RValue_Undefined();
  Error_Report("Variable %s.%s(%d, %d) not set before reading it.", OwnerName(obj, id), Variable_GetName(id), id,
               INT32_MIN);
  return false;
}

RValue* ReadSlot(XevObjectBase* owner, const NameRecord* record, bool builtin, RValue* scratch) {
  const int32_t id = record->m_slot;
  if (builtin) {
    Variable_BuiltIn_Get(reinterpret_cast<CInstance*>(owner), id, ARRAY_NO_INDEX, scratch);
    return scratch;
  }
  if (owner == g_pGlobalObject) {
    RValue* slot = owner ? owner->FindOwnVariable(id) : nullptr;
    if (slot && RValue_Kind(slot) != VALUE_UNSET) return slot;
    Error_Report("global variable name '%s' index (%d) not set before reading it.", Variable_GetName(id), id);
    return nullptr;
  }
  if (ReadUserVariable(owner, id, scratch)) return scratch;
  return nullptr;
}

// A builtin variable of owner (its element index when an array builtin).
// Instance builtins go through the instance's own write and its checks.
void WriteBuiltin(XevObjectBase* owner, const NameRecord* record, int32_t index, const RValue* value) {
  const int32_t id = record->m_slot;
  CInstance* instance =
      owner && owner->m_kind == OBJECT_KIND_INSTANCE ? reinterpret_cast<CInstance*>(owner) : nullptr;
  if (instance && id >= 0 && id < g_BuiltInInstanceVariableCount) {
    owner->SetVariable(id, index, value);
  } else if (id < 0 || id >= g_BuiltInVariableCount || !g_BuiltInVariables[id].m_fSettable) {
    Error_Report("unable to set built in variable %s\n", record->m_pName);
  } else {
    Variable_BuiltIn_Set(instance, id, index, value);
  }
}

}  // namespace

// --- values ----------------------------------------------------------------

V::V(const char* text) : m_value(detail::kUndefinedValue) { RValue_SetString(Raw(*this), text ? text : ""); }

static_assert(ASSET_OBJECT == 0 && ASSET_SPRITE == 1 && ASSET_SOUND == 2 && ASSET_ROOM == 3 && ASSET_PATH == 4 &&
                  ASSET_SCRIPT == 5 && ASSET_FONT == 6 && ASSET_TIMELINE == 7,
              "asset kinds");
V::V(Asset asset) : m_value(detail::kUndefinedValue) { RValue_SetAssetRef(Raw(*this), asset.kind, asset.index); }

V V::operator[](const V& index) const {
  RValue* self = const_cast<RValue*>(Raw(*this));
  RValue* e = RValue_ArrayElementPtr(self, index.Int());
  return e && e != self ? V(Of(*e)) : V();
}

Elem V::operator[](const V& index) { return Engine::MakeElem(nullptr, nullptr, false, &m_value, index.Int()); }

V& V::operator+=(const V& r) {
  RValue_AddAssign(Raw(*this), Raw(r));
  return *this;
}
V& V::operator-=(const V& r) {
  RValue_SubAssign(Raw(*this), Raw(r));
  return *this;
}
V& V::operator*=(const V& r) {
  RValue_MulAssign(Raw(*this), Raw(r));
  return *this;
}
V& V::operator/=(const V& r) {
  RValue_DivAssign(Raw(*this), Raw(r));
  return *this;
}
V& V::operator%=(const V& r) {
  RValue_ModAssign(Raw(*this), Raw(r));
  return *this;
}
V& V::operator++() {
  RValue_Increment(Raw(*this));
  return *this;
}
V& V::operator--() {
  RValue_Decrement(Raw(*this));
  return *this;
}

V operator+(const V& a, const V& b) {
  V r;
  RValue_Add(Raw(r), Raw(a), Raw(b));
  return r;
}
V operator-(const V& a, const V& b) {
  V r;
  RValue_Sub(Raw(r), Raw(a), Raw(b));
  return r;
}
V operator*(const V& a, const V& b) {
  V r;
  RValue_Mul(Raw(r), Raw(a), Raw(b));
  return r;
}
V operator/(const V& a, const V& b) {
  V r;
  RValue_Div(Raw(r), Raw(a), Raw(b));
  return r;
}
V operator%(const V& a, const V& b) {
  V r;
  RValue_Mod(Raw(r), Raw(a), Raw(b));
  return r;
}
V operator-(const V& a) { return V(-RValue_ToReal(Raw(a))); }
bool operator==(const V& a, const V& b) { return RValue_Equals(Raw(a), Raw(b)); }
bool operator!=(const V& a, const V& b) { return RValue_NotEquals(Raw(a), Raw(b)); }
bool operator<(const V& a, const V& b) { return RValue_Less(Raw(a), Raw(b)); }
bool operator<=(const V& a, const V& b) { return RValue_LessEqual(Raw(a), Raw(b)); }
bool operator>(const V& a, const V& b) { return RValue_Greater(Raw(a), Raw(b)); }
bool operator>=(const V& a, const V& b) { return RValue_GreaterEqual(Raw(a), Raw(b)); }

// --- frames ----------------------------------------------------------------

Frame* Frame::s_pTop = nullptr;


V self() {
  V r;
  if (XevObjectBase* s = SelfObject()) RValue_InitObject(Raw(r), s);
  return r;
}

V other() {
  V r;
  Frame* f = Frame::Top();
  if (f && f->m_pOther) RValue_InitObject(Raw(r), reinterpret_cast<XevObjectBase*>(f->m_pOther));
  return r;
}

// --- elements --------------------------------------------------------------

Elem Elem::operator[](const V& index) const {
  Elem e = *this;
  if (e.m_depth < 4) {
    e.m_index[e.m_depth++] = index.Int();
  } else {
    Error_Report("trying to index variable that is not an array");
  }
  return e;
}

V Elem::Get() const {
  ScopedValue scratch;
  RValue* at = nullptr;
  int first = 0;
  if (m_pLocal) {
    at = Raw(m_pLocal);
  } else if (m_fBuiltin) {
    // A builtin array (alarm, view_camera ...) takes its index itself.
    Variable_BuiltIn_Get(static_cast<CInstance*>(m_pOwner), m_pRecord->m_slot, m_index[0], &scratch.v);
    at = &scratch.v;
    first = 1;
  } else {
    at = ReadSlot(static_cast<XevObjectBase*>(m_pOwner), m_pRecord, m_fBuiltin, &scratch.v);
  }
  for (int i = first; at && i < m_depth; ++i) {
    RValue* e = RValue_ArrayElementPtr(at, m_index[i]);
    at = e == at ? nullptr : e;
  }
  return at ? V(Of(*at)) : V();
}

const Elem& Elem::operator=(const V& value) const {
  V keep = value;  // the value may live in the array being written
  XevObjectBase* owner = static_cast<XevObjectBase*>(m_pOwner);
  Rooted root(owner);
  RValue* at = Raw(m_pLocal);
  if (!at && m_fBuiltin && owner && m_depth == 1) {
    WriteBuiltin(owner, m_pRecord, m_index[0], Raw(keep));
    return *this;
  }
  if (!at) {
    if (m_fBuiltin || !owner) {
      Error_Report("unable to set built in variable %s\n", m_pRecord->m_pName);
      return *this;
    }
    at = owner->GetVariableForWrite(m_pRecord->m_slot);
  }
  for (int i = 0; at && i < m_depth; ++i) at = RValue_ArrayElementForWrite(at, m_index[i]);
  if (at) RValue_Assign(at, Raw(keep));
  return *this;
}

// --- variables -------------------------------------------------------------

V Global::Get() const {
  RValue* slot = g_pGlobalObject ? g_pGlobalObject->FindOwnVariable(m_pRecord->m_slot) : nullptr;
  if (slot && RValue_Kind(slot) != VALUE_UNSET) return V(Of(*slot));
  ScopedValue scratch;
  RValue* at = ReadSlot(g_pGlobalObject, m_pRecord, false, &scratch.v);
  return at ? V(Of(*at)) : V();
}

const Global& Global::operator=(const V& value) const {
  Variable_SetGlobal(m_pRecord->m_slot, ARRAY_NO_INDEX, Raw(value));
  return *this;
}

Elem Global::operator[](const V& index) const {
  return Engine::MakeElem(g_pGlobalObject, m_pRecord, false, nullptr, index.Int());
}

int32_t Global::Id() const { return m_pRecord->m_slot; }

bool Global::Exists() const {
  RValue* slot = g_pGlobalObject ? g_pGlobalObject->FindOwnVariable(m_pRecord->m_slot) : nullptr;
  return slot != nullptr && RValue_Kind(slot) != VALUE_UNSET;
}

V SelfVar::Get() const {
  XevObjectBase* s = SelfObject();
  ScopedValue scratch;
  if (m_fBuiltin) {
    Variable_BuiltIn_Get(reinterpret_cast<CInstance*>(s), m_pRecord->m_slot, ARRAY_NO_INDEX, &scratch.v);
    V r;
    *Raw(r) = scratch.v;
    scratch.v = RValue_Undefined();
    return r;
  }
  if (s) {
    RValue* slot = s->FindOwnVariable(m_pRecord->m_slot);
    if (slot && RValue_Kind(slot) != VALUE_UNSET) return V(Of(*slot));
  }
  V r;
  ReadUserVariable(s, m_pRecord->m_slot, Raw(r));
  return r;
}

const SelfVar& SelfVar::operator=(const V& value) const {
  XevObjectBase* s = SelfObject();
  const int32_t id = m_pRecord->m_slot;
  if (m_fBuiltin) {
    WriteBuiltin(s, m_pRecord, ARRAY_NO_INDEX, Raw(value));
    return *this;
  }
  if (s == nullptr) {
    Error_Report("Unable to find instance for variable %s", m_pRecord->m_pName);
    return *this;
  }
  s->SetVariable(id, ARRAY_NO_INDEX, Raw(value));
  return *this;
}

Elem SelfVar::operator[](const V& index) const {
  return Engine::MakeElem(SelfObject(), m_pRecord, m_fBuiltin, nullptr, index.Int());
}

int32_t SelfVar::Id() const { return m_pRecord->m_slot; }

Field::operator V() const {
  V r;
  Variable_GetValue(Raw(m_target), m_pRecord->m_slot, ARRAY_NO_INDEX, Raw(r), false, false);
  return r;
}

// A builtin variable is written on every target, each as self, through the
// builtin's own write (a plain write would make a variable of that slot).
const Field& Field::operator=(const V& value) const {
  if (m_fBuiltin) {
    for (With w(m_target); w.Next();) WriteBuiltin(SelfObject(), m_pRecord, ARRAY_NO_INDEX, Raw(value));
    return *this;
  }
  Variable_SetValue(Raw(m_target), m_pRecord->m_slot, ARRAY_NO_INDEX, Raw(value));
  return *this;
}

// --- calls -----------------------------------------------------------------

namespace {
// Argument pointers of a call.
struct ArgPointers {
  explicit ArgPointers(int argc, const V* args) : m_count(argc) {
    m_pItems = argc <= kInline ? m_inline : new RValue*[static_cast<size_t>(argc)];
    for (int i = 0; i < argc; ++i) m_pItems[i] = const_cast<RValue*>(Raw(args[i]));
  }
  ~ArgPointers() {
    if (m_pItems != m_inline) delete[] m_pItems;
  }
  static constexpr int kInline = 8;
  int m_count;
  RValue** m_pItems;
  RValue* m_inline[kInline];
};

CInstance* FrameSelf() { return Frame::Top() ? Frame::Top()->m_pSelf : reinterpret_cast<CInstance*>(g_pCurrentSelf); }
CInstance* FrameOther() { return Frame::Top() ? Frame::Top()->m_pOther : nullptr; }
}  // namespace

V CallBuiltin(const NameRecord* record, int argc, const V* args) {
  ArgPointers p(argc, args);
  V r;
  Builtin_CallByIndex(FrameSelf(), FrameOther(), Raw(r), argc, record->m_slot, p.m_pItems);
  return r;
}

V CallDirect(PFUNC_QTX function, int argc, const V* args) {
  ArgPointers p(argc, args);
  V r;
  function(FrameSelf(), FrameOther(), *Raw(r), argc, p.m_pItems);
  return r;
}

V CallValue(const V& function, int argc, const V* args) {
  ArgPointers p(argc, args);
  V r;
  FunctionValue_Call(FrameSelf(), FrameOther(), Raw(r), argc, Raw(function), p.m_pItems);
  return r;
}

V ScriptRef(const NameRecord* record) { return V(static_cast<double>(record->m_slot)); }

// --- exceptions ------------------------------------------------------------

namespace detail {
void TryCatch(void (*body)(void*), void (*handler)(void*, const V&), void* context) {
  Exception_TryCatch([&] { body(context); }, [&](RValue* thrown) { handler(context, Of(*thrown)); });
}
}  // namespace detail

void Throw(const V& value) { Exception_Raise(Raw(value)); }

// --- stub scripts ----------------------------------------------------------

V StubCall(const char* name) {
  g_pDebugConsole->Output("stub script %s\n", name);
  if (StubStandIn standIn = FindStubStandIn(name)) return standIn();
  return V();
}

// --- with ------------------------------------------------------------------

struct With::State {
  WithIterator it;
};
static_assert(sizeof(With::State) <= 48, "with state fits");

With::With(const V& target) : m_count(0), m_fStarted(false) {
  State* s = new (m_state) State;
  Frame* f = Frame::Top();
  m_count = WithIterator_Begin(&s->it, &f->m_pSelf, &f->m_pOther, Raw(target));
}

With::~With() {
  State* s = reinterpret_cast<State*>(m_state);
  Frame* f = Frame::Top();
  if (m_count > 0) WithIterator_End(&s->it, &f->m_pSelf, &f->m_pOther);
}

bool With::Next() {
  if (m_count <= 0) return false;
  if (!m_fStarted) {
    m_fStarted = true;
    return true;
  }
  State* s = reinterpret_cast<State*>(m_state);
  return WithIterator_Next(&s->it, &Frame::Top()->m_pSelf);
}

}  // namespace qtx
