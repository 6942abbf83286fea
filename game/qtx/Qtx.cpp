#include "game/qtx/Qtx.h"

#include <climits>
#include <new>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Variable/Variable_Access.h"
#include "VU_Raveru/Files/Variable/Variable_BuiltIn.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"

namespace qtx {

namespace {

const RValue kUndefined = RValue_Undefined();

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

}  // namespace

// --- values ----------------------------------------------------------------

V::V(const char* text) {
  v = RValue_Undefined();
  RValue_SetString(&v, text ? text : "");
}

const V& V::Undefined() { return Of(kUndefined); }

V V::operator[](const V& index) const {
  RValue* e = RValue_ArrayElementPtr(const_cast<RValue*>(&v), index.Int());
  return e && e != &v ? V(*e) : V();
}

Elem V::operator[](const V& index) { return Elem(&v, index.Int()); }

V& V::operator+=(const V& r) {
  RValue_AddAssign(&v, &r.v);
  return *this;
}
V& V::operator-=(const V& r) {
  RValue_SubAssign(&v, &r.v);
  return *this;
}
V& V::operator*=(const V& r) {
  RValue_MulAssign(&v, &r.v);
  return *this;
}
V& V::operator/=(const V& r) {
  RValue_DivAssign(&v, &r.v);
  return *this;
}
V& V::operator%=(const V& r) {
  RValue_ModAssign(&v, &r.v);
  return *this;
}
V& V::operator++() {
  RValue_Increment(&v);
  return *this;
}
V& V::operator--() {
  RValue_Decrement(&v);
  return *this;
}

V operator+(const V& a, const V& b) {
  V r;
  RValue_Add(&r.v, &a.v, &b.v);
  return r;
}
V operator-(const V& a, const V& b) {
  V r;
  RValue_Sub(&r.v, &a.v, &b.v);
  return r;
}
V operator*(const V& a, const V& b) {
  V r;
  RValue_Mul(&r.v, &a.v, &b.v);
  return r;
}
V operator/(const V& a, const V& b) {
  V r;
  RValue_Div(&r.v, &a.v, &b.v);
  return r;
}
V operator%(const V& a, const V& b) {
  V r;
  RValue_Mod(&r.v, &a.v, &b.v);
  return r;
}
V operator-(const V& a) { return V(-RValue_ToReal(&a.v)); }
bool operator==(const V& a, const V& b) { return RValue_Equals(&a.v, &b.v); }
bool operator!=(const V& a, const V& b) { return RValue_NotEquals(&a.v, &b.v); }
bool operator<(const V& a, const V& b) { return RValue_Less(&a.v, &b.v); }
bool operator<=(const V& a, const V& b) { return RValue_LessEqual(&a.v, &b.v); }
bool operator>(const V& a, const V& b) { return RValue_Greater(&a.v, &b.v); }
bool operator>=(const V& a, const V& b) { return RValue_GreaterEqual(&a.v, &b.v); }

// --- frames ----------------------------------------------------------------

Frame* Frame::s_pTop = nullptr;


V self() {
  V r;
  if (XevObjectBase* s = SelfObject()) RValue_InitObject(&r.v, s);
  return r;
}

V other() {
  V r;
  Frame* f = Frame::Top();
  if (f && f->m_pOther) RValue_InitObject(&r.v, reinterpret_cast<XevObjectBase*>(f->m_pOther));
  return r;
}

// --- elements --------------------------------------------------------------

Elem::Elem(XevObjectBase* owner, const NameRecord* record, bool builtin, int32_t index)
    : m_pOwner(owner), m_pRecord(record), m_pLocal(nullptr), m_fBuiltin(builtin), m_depth(1), m_index{index} {}

Elem::Elem(RValue* local, int32_t index)
    : m_pOwner(nullptr), m_pRecord(nullptr), m_pLocal(local), m_fBuiltin(false), m_depth(1), m_index{index} {}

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
  RValue* at = m_pLocal ? m_pLocal : ReadSlot(m_pOwner, m_pRecord, m_fBuiltin, &scratch.v);
  for (int i = 0; at && i < m_depth; ++i) {
    RValue* e = RValue_ArrayElementPtr(at, m_index[i]);
    at = e == at ? nullptr : e;
  }
  return at ? V(*at) : V();
}

const Elem& Elem::operator=(const V& value) const {
  V keep = value;  // the value may live in the array being written
  Rooted root(m_pOwner);
  RValue* at = m_pLocal;
  if (!at) {
    if (m_fBuiltin || !m_pOwner) {
      Error_Report("unable to set built in variable %s\n", m_pRecord->m_pName);
      return *this;
    }
    at = m_pOwner->GetVariableForWrite(m_pRecord->m_slot);
  }
  for (int i = 0; at && i < m_depth; ++i) at = RValue_ArrayElementForWrite(at, m_index[i]);
  if (at) RValue_Assign(at, &keep.v);
  return *this;
}

// --- variables -------------------------------------------------------------

V Global::Get() const {
  RValue* slot = g_pGlobalObject ? g_pGlobalObject->FindOwnVariable(m_pRecord->m_slot) : nullptr;
  if (slot && RValue_Kind(slot) != VALUE_UNSET) return V(*slot);
  ScopedValue scratch;
  RValue* at = ReadSlot(g_pGlobalObject, m_pRecord, false, &scratch.v);
  return at ? V(*at) : V();
}

const Global& Global::operator=(const V& value) const {
  Variable_SetGlobal(m_pRecord->m_slot, ARRAY_NO_INDEX, &value.v);
  return *this;
}

Elem Global::operator[](const V& index) const { return Elem(g_pGlobalObject, m_pRecord, false, index.Int()); }

V SelfVar::Get() const {
  XevObjectBase* s = SelfObject();
  ScopedValue scratch;
  if (m_fBuiltin) {
    Variable_BuiltIn_Get(reinterpret_cast<CInstance*>(s), m_pRecord->m_slot, ARRAY_NO_INDEX, &scratch.v);
    V r;
    r.v = scratch.v;
    scratch.v = RValue_Undefined();
    return r;
  }
  if (s) {
    RValue* slot = s->FindOwnVariable(m_pRecord->m_slot);
    if (slot && RValue_Kind(slot) != VALUE_UNSET) return V(*slot);
  }
  V r;
  ReadUserVariable(s, m_pRecord->m_slot, &r.v);
  return r;
}

const SelfVar& SelfVar::operator=(const V& value) const {
  XevObjectBase* s = SelfObject();
  const int32_t id = m_pRecord->m_slot;
  if (m_fBuiltin) {
    CInstance* instance = s && s->m_kind == OBJECT_KIND_INSTANCE ? reinterpret_cast<CInstance*>(s) : nullptr;
    // Instance builtins go through the instance's own write and its checks.
    if (instance && id >= 0 && id < g_BuiltInInstanceVariableCount) {
      s->SetVariable(id, ARRAY_NO_INDEX, &value.v);
    } else if (id < 0 || id >= g_BuiltInVariableCount || !g_BuiltInVariables[id].m_fSettable) {
      Error_Report("unable to set built in variable %s\n", m_pRecord->m_pName);
    } else {
      Variable_BuiltIn_Set(instance, id, ARRAY_NO_INDEX, &value.v);
    }
    return *this;
  }
  if (s == nullptr) {
    Error_Report("Unable to find instance for variable %s", m_pRecord->m_pName);
    return *this;
  }
  s->SetVariable(id, ARRAY_NO_INDEX, &value.v);
  return *this;
}

Elem SelfVar::operator[](const V& index) const { return Elem(SelfObject(), m_pRecord, m_fBuiltin, index.Int()); }

Field::operator V() const {
  V r;
  Variable_GetValue(&m_target.v, m_id, ARRAY_NO_INDEX, &r.v, false, false);
  return r;
}

const Field& Field::operator=(const V& value) const {
  Variable_SetValue(&m_target.v, m_id, ARRAY_NO_INDEX, &value.v);
  return *this;
}

// --- calls -----------------------------------------------------------------

namespace {
// Argument pointers of a call.
struct ArgPointers {
  explicit ArgPointers(int argc, const V* args) : m_count(argc) {
    m_pItems = argc <= kInline ? m_inline : new RValue*[static_cast<size_t>(argc)];
    for (int i = 0; i < argc; ++i) m_pItems[i] = const_cast<RValue*>(&args[i].v);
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
  Builtin_CallByIndex(FrameSelf(), FrameOther(), &r.v, argc, record->m_slot, p.m_pItems);
  return r;
}

V CallDirect(PFUNC_QTX function, int argc, const V* args) {
  ArgPointers p(argc, args);
  V r;
  function(FrameSelf(), FrameOther(), r.v, argc, p.m_pItems);
  return r;
}

V CallValue(const V& function, int argc, const V* args) {
  ArgPointers p(argc, args);
  V r;
  FunctionValue_Call(FrameSelf(), FrameOther(), &r.v, argc, &function.v, p.m_pItems);
  return r;
}

V ScriptRef(const NameRecord* record) { return V(static_cast<double>(record->m_slot)); }

// --- with ------------------------------------------------------------------

struct With::State {
  WithIterator it;
};
static_assert(sizeof(With::State) <= 48, "with state fits");

With::With(const V& target) : m_count(0), m_fStarted(false) {
  State* s = new (m_state) State;
  Frame* f = Frame::Top();
  m_count = WithIterator_Begin(&s->it, &f->m_pSelf, &f->m_pOther, &target.v);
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
