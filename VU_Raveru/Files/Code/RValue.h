// RValue: the one value type of scripts, builtins and the game's compiled
// functions. 16 bytes: payload, flags word, kind word (low 24 bits).
#pragma once
#include <cstddef>
#include <cstdint>

struct RefString;
struct RefArray;
class XevObjectBase;
class CInstance;

enum RValueKind : uint32_t {
  VALUE_REAL = 0,
  VALUE_STRING = 1,
  VALUE_ARRAY = 2,
  VALUE_PTR = 3,
  VALUE_VEC3 = 4,
  VALUE_UNDEFINED = 5,
  VALUE_OBJECT = 6,
  VALUE_INT32 = 7,
  VALUE_VEC4 = 8,
  VALUE_VEC44 = 9,
  VALUE_INT64 = 10,
  VALUE_ACCESSOR = 11,
  VALUE_NULL = 12,
  VALUE_BOOL = 13,
  VALUE_ITERATOR = 14,
  VALUE_REF = 15,
  VALUE_UNSET = 0xffffff,
};

constexpr uint32_t KIND_MASK = 0xffffff;
constexpr uint32_t KIND_MANAGED_MASK = 0x46;  // string, array, object

// Flags word meanings.
constexpr uint32_t RVFLAG_ENUMERABLE = 0x1;
constexpr uint32_t RVFLAG_CONFIGURABLE = 0x2;
constexpr uint32_t RVFLAG_WRITABLE = 0x4;
constexpr uint32_t RVFLAG_MEMBER_DEFAULT = 0x7;
constexpr uint32_t RVFLAG_PTR_OWNED = 0x8;  // ptr value owns its pointee
constexpr uint32_t RVFLAG_ELEMENT_REF = 0xcafebabe;

// Values on the interpreter's stack lie at any 4-byte boundary (its items
// are 4, 8, 16 or 40 bytes), so a value asks for 4-byte alignment only.
struct __attribute__((packed, aligned(4))) RValue {
  union {
    double val;
    int64_t v64;
    int32_t v32;
    void* ptr;
    RefString* pStr;
    RefArray* pArr;
    XevObjectBase* pObj;
  };
  uint32_t flags;
  uint32_t kind;
};
static_assert(sizeof(RValue) == 16, "RValue is 16 bytes");
static_assert(offsetof(RValue, flags) == 8 && offsetof(RValue, kind) == 12, "RValue layout");

// A pointee that a ptr value with RVFLAG_PTR_OWNED may own.
class XevOwnedPointee {
 public:
  virtual ~XevOwnedPointee();
};

// The instance or struct whose code is running.
extern XevObjectBase* g_pCurrentSelf;
// Copy-on-write of arrays; the options chunk can switch it off.
extern bool g_fCopyOnWrite;

inline uint32_t RValue_Kind(const RValue* v) { return v->kind & KIND_MASK; }
inline bool RValue_KindIsManaged(uint32_t kind) { return ((1u << (kind & 31)) & KIND_MANAGED_MASK) != 0; }
inline bool RValue_IsManaged(const RValue* v) { return RValue_KindIsManaged(v->kind); }

// --- out-of-line parts of the lifetime operations ---
void RValue_AddRefCopyArray(RValue* dest, const RValue* src);
void RValue_AddRefCopyObject(RValue* dest, const RValue* src);
void RValue_ReleaseSlow(RValue* v);
void RValue_NoteDroppedPayload(uint32_t oldKind, const RValue* old);
void RefString_AddRef(RefString* s);

// --- constructors ---
inline RValue* RValue_InitUnset(RValue* v) {
  v->kind = VALUE_UNSET;
  v->v64 = 0;
  return v;
}
inline RValue* RValue_InitUndefined(RValue* v) {
  v->kind = VALUE_UNDEFINED;
  v->v64 = 0;
  return v;
}
inline RValue* RValue_InitReal(RValue* v, double d) {
  v->kind = VALUE_REAL;
  v->val = d;
  return v;
}
inline RValue* RValue_InitInt(RValue* v, int32_t i) {
  v->kind = VALUE_REAL;
  v->val = static_cast<double>(i);
  return v;
}
inline RValue* RValue_InitInt64(RValue* v, int64_t i) {
  v->kind = VALUE_INT64;
  v->v64 = i;
  return v;
}
inline RValue* RValue_InitBool(RValue* v, bool b) {
  v->kind = VALUE_BOOL;
  v->val = b ? 1.0 : 0.0;
  return v;
}
inline RValue* RValue_InitObject(RValue* v, XevObjectBase* obj) {
  v->kind = VALUE_OBJECT;
  v->pObj = obj;
  return v;
}
// Compiled code names assets by a 32-bit constant: top byte tag, low 24
// bits index.
RValue* RValue_InitAssetRef(RValue* v, uint32_t assetConstant);
// A method value over a native routine bound to self (see the call layer).
typedef void (*TRoutine)(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
// Game function: (self, other, result, argc, argument pointers).
typedef RValue& (*PFUNC_QTX)(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args);
RValue* RValue_InitMethod(RValue* v, TRoutine routine, XevObjectBase* self);

// --- lifetime ---
inline void RValue_AddRefCopy(RValue* dest, const RValue* src) {
  switch (src->kind & KIND_MASK) {
    case VALUE_STRING:
      dest->pStr = src->pStr;
      if (src->pStr) RefString_AddRef(src->pStr);
      break;
    case VALUE_ARRAY:
      RValue_AddRefCopyArray(dest, src);
      break;
    case VALUE_OBJECT:
      RValue_AddRefCopyObject(dest, src);
      break;
    default:
      break;
  }
}

inline void RValue_Release(RValue* v) {
  uint32_t k = v->kind & KIND_MASK;
  if (RValue_KindIsManaged(k) || k == VALUE_PTR) RValue_ReleaseSlow(v);
}

inline void RValue_Destroy(RValue* v) {
  if (RValue_IsManaged(v)) RValue_ReleaseSlow(v);
}

inline void RValue_CopyConstruct(RValue* dest, const RValue* src) {
  dest->kind = src->kind;
  dest->flags = src->flags;
  if (RValue_IsManaged(src))
    RValue_AddRefCopy(dest, src);
  else
    dest->v64 = src->v64;
}

// Copies into a destination whose old payload is not released.
inline void RValue_CopyNoRelease(RValue* dest, const RValue* src) {
  uint32_t oldKind = dest->kind & KIND_MASK;
  dest->kind = src->kind;
  dest->flags = src->flags;
  if (RValue_IsManaged(src)) {
    RValue_AddRefCopy(dest, src);
    return;
  }
  if ((src->kind & KIND_MASK) == VALUE_UNDEFINED &&
      (oldKind == VALUE_ARRAY || oldKind == VALUE_OBJECT || oldKind == VALUE_ACCESSOR))
    RValue_NoteDroppedPayload(oldKind, dest);
  dest->v64 = src->v64;
}

RValue* RValue_AssignSlow(RValue* dest, const RValue* src);
// Full assignment; plain numbers over plain numbers take the inline path.
inline RValue* RValue_Assign(RValue* dest, const RValue* src) {
  uint32_t sk = src->kind & KIND_MASK;
  if (!RValue_IsManaged(dest) && !RValue_KindIsManaged(sk) && sk != VALUE_UNDEFINED) {
    dest->kind = src->kind;
    dest->flags = src->flags;
    dest->v64 = src->v64;
    return dest;
  }
  return RValue_AssignSlow(dest, src);
}
// Release then copy (no same-value test); handed to extensions.
void RValue_Set(RValue* dest, const RValue* src);

inline void RValue_AssignReal(RValue* dest, double d) {
  RValue_Destroy(dest);
  dest->kind = VALUE_REAL;
  dest->val = d;
}
inline void RValue_AssignInt(RValue* dest, int32_t i) { RValue_AssignReal(dest, static_cast<double>(i)); }
inline void RValue_AssignInt64(RValue* dest, int64_t i) {
  RValue_Destroy(dest);
  dest->kind = VALUE_INT64;
  dest->v64 = i;
}
inline void RValue_AssignBool(RValue* dest, bool b) {
  RValue_Destroy(dest);
  dest->kind = VALUE_BOOL;
  dest->val = b ? 1.0 : 0.0;
}
inline void RValue_AssignFloat(RValue* dest, float f) { RValue_AssignReal(dest, static_cast<double>(f)); }
// Release a managed value and make it undefined (payload 0, flags 0).
inline void RValue_Clear(RValue* v) {
  RValue_Destroy(v);
  v->kind = VALUE_UNDEFINED;
  v->flags = 0;
  v->v64 = 0;
}

// A plain undefined value (payload 0, flags 0).
inline RValue RValue_Undefined() {
  RValue v;
  v.v64 = 0;
  v.flags = 0;
  v.kind = VALUE_UNDEFINED;
  return v;
}

// A temporary value destroyed on every exit, exception unwinding included.
struct ScopedValue {
  RValue v = RValue_Undefined();
  ScopedValue() = default;
  ~ScopedValue() { RValue_Destroy(&v); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
};

// --- typed readers (conversions are in Code_Conversions) ---
double RValue_ToReal(const RValue* v);
int32_t RValue_ToInt32(const RValue* v);
int64_t RValue_ToInt64(const RValue* v);
bool RValue_ToBool(const RValue* v);
inline double RValue_AsReal(const RValue* v) {
  return (v->kind & KIND_MASK) == VALUE_REAL ? v->val : RValue_ToReal(v);
}
inline int32_t RValue_AsInt32(const RValue* v) { return RValue_ToInt32(v); }
inline int64_t RValue_AsInt64(const RValue* v) { return RValue_ToInt64(v); }
inline bool RValue_AsBool(const RValue* v) { return RValue_ToBool(v); }

// --- argument vector of a compiled function ---
struct ArgVector {
  int32_t count;
  RValue** block;  // count pointers followed by count values
};
void ArgVector_Init(ArgVector* vec, int argc, int declared, RValue** argv);
void ArgVector_Destroy(ArgVector* vec);

// --- current self ---
inline XevObjectBase** CurrentSelf_Save(XevObjectBase** slot) {
  *slot = g_pCurrentSelf;
  return slot;
}
inline void CurrentSelf_Restore(XevObjectBase** slot) { g_pCurrentSelf = *slot; }

// --- variable slots of objects (the virtual GetVariableForRead and GetVariableForWrite) ---
RValue* Object_GetVariableForRead(XevObjectBase* obj, int32_t id);
RValue* Object_GetVariableForWrite(XevObjectBase* obj, int32_t id);
