#include "VU_Raveru/Files/Code/Code_Property.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "VU_Raveru/Files/Code/Code_Accessor.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Object.h"
#include "VU_Raveru/Files/Code/GC.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Files/Variable/Variable_Names.h"
#include "VU_Raveru/Platform/VariableMap.h"

namespace {
constexpr uint64_t kNaNPattern = 0x7FFFFFFFFFFFFFFFull;
constexpr uint32_t kAttributeMask = RVFLAG_ENUMERABLE | RVFLAG_CONFIGURABLE | RVFLAG_WRITABLE;

inline uint32_t Kind(const RValue* v) { return v->kind & KIND_MASK; }
inline bool IsAbsent(const RValue* v) { return Kind(v) == VALUE_UNSET; }
inline bool IsAbsentOrUndefined(const RValue* v) { return Kind(v) == VALUE_UNSET || Kind(v) == VALUE_UNDEFINED; }

RValue Unset() {
  RValue v;
  v.v64 = 0;
  v.flags = 0;
  v.kind = VALUE_UNSET;
  return v;
}

// A temporary value, unset at first, released on every exit.
struct ScopedUnset {
  RValue v = Unset();
  ~ScopedUnset() { RValue_Destroy(&v); }
};

bool IsAccessorValue(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && v->pObj->m_kind == OBJECT_KIND_ACCESSOR;
}

bool IsFunctionValue(const RValue* v) {
  return Kind(v) == VALUE_OBJECT && v->pObj && v->pObj->m_kind == OBJECT_KIND_METHOD;
}

bool IsPrimitiveKind(uint32_t kind) {
  switch (kind) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_REF:
      return true;
    default:
      return false;
  }
}

bool IsArgumentsObject(const XevObjectBase* obj) {
  return obj->m_pClassName && strcmp(obj->m_pClassName, "Arguments") == 0;
}

TGetOwnPropertyHook NearestGetOwn(XevObjectBase* obj) {
  for (XevObjectBase* o = obj; o; o = o->m_pPrototype)
    if (o->m_getOwnProperty) return o->m_getOwnProperty;
  return nullptr;
}

TDefineOwnPropertyHook NearestDefine(XevObjectBase* obj) {
  for (XevObjectBase* o = obj; o; o = o->m_pPrototype)
    if (o->m_defineOwnProperty) return o->m_defineOwnProperty;
  return Object_DefineOwnProperty;
}

// An all-digit name of a variable id: true with its number (an empty name
// counts when emptyIsZero is set).
bool DigitName(int32_t id, bool emptyIsZero, int64_t* number) {
  const char* name = Variable_GetName(id);
  if (!name) return false;
  if (!*name) {
    *number = 0;
    return emptyIsZero;
  }
  int64_t n = 0;
  for (const char* p = name; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    if (n < (int64_t{1} << 40)) n = n * 10 + (*p - '0');
  }
  *number = n;
  return true;
}

// The argument array of an Arguments object, or null.
XevObjectBase* ArgumentArray(XevObjectBase* obj) {
  RValue* slot = obj->FindOwnVariable(ARGUMENTS_ARRAY_SLOT);
  if (!slot || Kind(slot) != VALUE_OBJECT) return nullptr;
  return slot->pObj;
}

// The member of the whole chain: the nearest hook on obj, then the
// prototype chain.
void ChainLookup(XevObjectBase* obj, RValue* out, int32_t id) {
  Object_GetOwnPropertyVia(obj, out, id);
  if (IsAbsent(out) && obj->m_pPrototype) Object_GetProperty(obj->m_pPrototype, out, id);
}

// Writes a member's value and attributes into the own slot.
void WriteOwn(XevObjectBase* obj, int32_t id, const RValue* value, uint32_t attributes) {
  GC_PushRoot(obj);
  RValue* slot = obj->GetVariableForWrite(id);
  RValue_Assign(slot, value);
  slot->flags = attributes;
  GC_PopRoots(1);
}

// One method of Object_DefaultValue: 0 answered, 1 failed, 2 exception.
int TryConversionMethod(XevObjectBase* obj, const char* name, RValue* out) {
  int32_t id = Variable_FindOrAdd(name);
  RValue found = Unset();
  ChainLookup(obj, &found, id);
  ScopedUnset method;
  if (IsAccessorValue(&found))
    Accessor_CallGetter(obj, &method.v, &found);
  else
    RValue_CopyConstruct(&method.v, &found);
  if (!JS_IsCallable(&method.v)) return 1;
  CScriptRef* function = static_cast<CScriptRef*>(method.v.pObj);
  XevObjectBase* self = obj;
  if (Kind(&function->m_boundSelf) == VALUE_OBJECT && function->m_boundSelf.pObj)
    self = function->m_boundSelf.pObj;
  ScopedUnset result;
  result.v.kind = VALUE_UNDEFINED;
  int code = FunctionObject_Call(self, self, &result.v, function, 0, nullptr);
  if (code == 2) return 2;
  if (!IsPrimitiveKind(Kind(&result.v))) return 1;
  *out = result.v;
  result.v = Unset();
  return 0;
}

// Unicode code points above 160 whose general category is Mc, Zs, Zl,
// Zp, Cc, Cf, Cs or Co.
struct CodeRange {
  uint32_t first, last;
};
constexpr CodeRange kWideWhiteSpace[] = {
    {0xAD, 0xAD}, {0x600, 0x605}, {0x61C, 0x61C}, {0x6DD, 0x6DD}, {0x70F, 0x70F}, {0x890, 0x891}, {0x8E2, 0x8E2},
    {0x903, 0x903}, {0x93B, 0x93B}, {0x93E, 0x940}, {0x949, 0x94C}, {0x94E, 0x94F}, {0x982, 0x983},
    {0x9BE, 0x9C0}, {0x9C7, 0x9C8}, {0x9CB, 0x9CC}, {0x9D7, 0x9D7}, {0xA03, 0xA03}, {0xA3E, 0xA40},
    {0xA83, 0xA83}, {0xABE, 0xAC0}, {0xAC9, 0xAC9}, {0xACB, 0xACC}, {0xB02, 0xB03}, {0xB3E, 0xB3E},
    {0xB40, 0xB40}, {0xB47, 0xB48}, {0xB4B, 0xB4C}, {0xB57, 0xB57}, {0xBBE, 0xBBF}, {0xBC1, 0xBC2},
    {0xBC6, 0xBC8}, {0xBCA, 0xBCC}, {0xBD7, 0xBD7}, {0xC01, 0xC03}, {0xC41, 0xC44}, {0xC82, 0xC83},
    {0xCBE, 0xCBE}, {0xCC0, 0xCC4}, {0xCC7, 0xCC8}, {0xCCA, 0xCCB}, {0xCD5, 0xCD6}, {0xD02, 0xD03},
    {0xD3E, 0xD40}, {0xD46, 0xD48}, {0xD4A, 0xD4C}, {0xD57, 0xD57}, {0xD82, 0xD83}, {0xDCF, 0xDD1},
    {0xDD8, 0xDDF}, {0xDF2, 0xDF3}, {0xF3E, 0xF3F}, {0xF7F, 0xF7F}, {0x102B, 0x102C}, {0x1031, 0x1031},
    {0x1038, 0x1038}, {0x103B, 0x103C}, {0x1056, 0x1057}, {0x1062, 0x1064}, {0x1067, 0x106D}, {0x1083, 0x1084},
    {0x1087, 0x108C}, {0x108F, 0x108F}, {0x109A, 0x109C}, {0x1680, 0x1680}, {0x1715, 0x1715}, {0x1734, 0x1734},
    {0x17B6, 0x17B6}, {0x17BE, 0x17C5}, {0x17C7, 0x17C8}, {0x180E, 0x180E}, {0x1923, 0x1926}, {0x1929, 0x192B},
    {0x1930, 0x1931}, {0x1933, 0x1938}, {0x1A19, 0x1A1A}, {0x1A55, 0x1A55}, {0x1A57, 0x1A57}, {0x1A61, 0x1A61},
    {0x1A63, 0x1A64}, {0x1A6D, 0x1A72}, {0x1B04, 0x1B04}, {0x1B35, 0x1B35}, {0x1B3B, 0x1B3B}, {0x1B3D, 0x1B41},
    {0x1B43, 0x1B44}, {0x1B82, 0x1B82}, {0x1BA1, 0x1BA1}, {0x1BA6, 0x1BA7}, {0x1BAA, 0x1BAA}, {0x1BE7, 0x1BE7},
    {0x1BEA, 0x1BEC}, {0x1BEE, 0x1BEE}, {0x1BF2, 0x1BF3}, {0x1C24, 0x1C2B}, {0x1C34, 0x1C35}, {0x1CE1, 0x1CE1},
    {0x1CF7, 0x1CF7}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x2064}, {0x2066, 0x206F}, {0x3000, 0x3000},
    {0x302E, 0x302F}, {0xA823, 0xA824}, {0xA827, 0xA827}, {0xA880, 0xA881}, {0xA8B4, 0xA8C3}, {0xA952, 0xA953},
    {0xA983, 0xA983}, {0xA9B4, 0xA9B5}, {0xA9BA, 0xA9BB}, {0xA9BE, 0xA9C0}, {0xAA2F, 0xAA30}, {0xAA33, 0xAA34},
    {0xAA4D, 0xAA4D}, {0xAA7B, 0xAA7B}, {0xAA7D, 0xAA7D}, {0xAAEB, 0xAAEB}, {0xAAEE, 0xAAEF}, {0xAAF5, 0xAAF5},
    {0xABE3, 0xABE4}, {0xABE6, 0xABE7}, {0xABE9, 0xABEA}, {0xABEC, 0xABEC}, {0xD800, 0xF8FF}, {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB}, {0x11000, 0x11000}, {0x11002, 0x11002}, {0x11082, 0x11082}, {0x110B0, 0x110B2},
    {0x110B7, 0x110B8}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x1112C, 0x1112C}, {0x11145, 0x11146},
    {0x11182, 0x11182}, {0x111B3, 0x111B5}, {0x111BF, 0x111C0}, {0x111CE, 0x111CE}, {0x1122C, 0x1122E},
    {0x11232, 0x11233}, {0x11235, 0x11235}, {0x112E0, 0x112E2}, {0x11302, 0x11303}, {0x1133E, 0x1133F},
    {0x11341, 0x11344}, {0x11347, 0x11348}, {0x1134B, 0x1134D}, {0x11357, 0x11357}, {0x11362, 0x11363},
    {0x11435, 0x11437}, {0x11440, 0x11441}, {0x11445, 0x11445}, {0x114B0, 0x114B2}, {0x114B9, 0x114B9},
    {0x114BB, 0x114BE}, {0x114C1, 0x114C1}, {0x115AF, 0x115B1}, {0x115B8, 0x115BB}, {0x115BE, 0x115BE},
    {0x11630, 0x11632}, {0x1163B, 0x1163C}, {0x1163E, 0x1163E}, {0x116AC, 0x116AC}, {0x116AE, 0x116AF},
    {0x116B6, 0x116B6}, {0x11720, 0x11721}, {0x11726, 0x11726}, {0x1182C, 0x1182E}, {0x11838, 0x11838},
    {0x11930, 0x11935}, {0x11937, 0x11938}, {0x1193D, 0x1193D}, {0x11940, 0x11940}, {0x11942, 0x11942},
    {0x119D1, 0x119D3}, {0x119DC, 0x119DF}, {0x119E4, 0x119E4}, {0x11A39, 0x11A39}, {0x11A57, 0x11A58},
    {0x11A97, 0x11A97}, {0x11C2F, 0x11C2F}, {0x11C3E, 0x11C3E}, {0x11CA9, 0x11CA9}, {0x11CB1, 0x11CB1},
    {0x11CB4, 0x11CB4}, {0x11D8A, 0x11D8E}, {0x11D93, 0x11D94}, {0x11D96, 0x11D96}, {0x11EF5, 0x11EF6},
    {0x13430, 0x13438}, {0x16F51, 0x16F87}, {0x16FF0, 0x16FF1}, {0x1BCA0, 0x1BCA3}, {0x1D165, 0x1D166},
    {0x1D16D, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xF0000, 0xFFFFD}, {0x100000, 0x10FFFD},
};

// Decodes one UTF-8 character; returns its length (1 for a stray byte).
int DecodeUtf8(const unsigned char* p, uint32_t* cp) {
  unsigned char c = p[0];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  int n = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
  if (n == 1) {
    *cp = c;
    return 1;
  }
  uint32_t v = c & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) {
      *cp = c;
      return 1;
    }
    v = (v << 6) | (p[i] & 0x3F);
  }
  *cp = v;
  return n;
}

const char* SkipWhiteSpace(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t cp;
    int n = DecodeUtf8(p, &cp);
    if (!Char_IsJSWhiteSpace(cp)) break;
    p += n;
  }
  return reinterpret_cast<const char*>(p);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void SetNumberFromText(RValue* out, const char* text, bool wantInt64) {
  const char* p = SkipWhiteSpace(text);
  out->flags = 0;
  if (!*p) {
    out->kind = VALUE_REAL;
    out->val = 0.0;
    return;
  }
  bool haveNumber = false;
  bool asInt64 = false;
  double real = 0.0;
  uint64_t bits = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    int digits = 0;
    for (int d; (d = HexDigit(*p)) >= 0; ++p, ++digits) bits = bits * 16 + static_cast<uint64_t>(d);
    if (digits == 0) {
      asInt64 = wantInt64;
    } else {
      haveNumber = true;
      int64_t value = static_cast<int64_t>(bits);
      asInt64 = wantInt64 || value < INT32_MIN || value > INT32_MAX;
      real = static_cast<double>(value);
    }
  } else if (strncmp(p, "Infinity", 8) == 0) {
    real = INFINITY;
    p += 8;
    haveNumber = true;
  } else if (strncmp(p, "+Infinity", 9) == 0 || strncmp(p, "-Infinity", 9) == 0) {
    real = p[0] == '-' ? -INFINITY : INFINITY;
    p += 9;
    haveNumber = true;
  } else if ((*p >= '0' && *p <= '9') || *p == '.' || *p == '+' || *p == '-') {
    char* end = nullptr;
    real = strtod(p, &end);
    if (end != p) {
      haveNumber = true;
      p = end;
    }
  }
  if (haveNumber) p = SkipWhiteSpace(p);
  if (!haveNumber || *p) {
    out->kind = asInt64 ? VALUE_INT64 : VALUE_REAL;
    out->v64 = static_cast<int64_t>(kNaNPattern);
    return;
  }
  if (asInt64) {
    out->kind = VALUE_INT64;
    out->v64 = static_cast<int64_t>(bits);
  } else {
    out->kind = VALUE_REAL;
    out->val = real;
  }
}

void AppendMember(TextBuilder* tb, bool& first, const char* name, const RValue* value, XevObjectBase* self) {
  if (!first) TextBuilder_Append(tb, ", ");
  first = false;
  TextBuilder_Append(tb, name ? name : "<unknown>");
  TextBuilder_Append(tb, " : ");
  if (Kind(value) == VALUE_UNDEFINED) {
    TextBuilder_Append(tb, "undefined");
    return;
  }
  if (Kind(value) == VALUE_OBJECT && value->pObj && TextForm_InProgress(value->pObj)) {
    TextBuilder_Append(tb, "\"Warning: recursive struct found\"");
    return;
  }
  RValue read;
  RValue_InitUndefined(&read);
  read.flags = 0;
  RValue_ReadThroughAccessor(&read, value, self, ARRAY_NO_INDEX);
  TextBuilder_AppendValueNested(tb, &read);
  RValue_Destroy(&read);
}

bool HiddenName(const char* name) { return name && strncmp(name, "@@", 2) == 0; }
}  // namespace

// ---------------------------------------------------------------------------
// Own properties and the generic operations

int Object_GetOwnProperty(XevObjectBase* obj, RValue* out, int32_t id) {
  *out = Unset();
  if (!obj || !obj->m_pVars || id < 0) return 0;
  RValue* slot = obj->FindOwnVariable(id);
  if (slot) *out = *slot;
  return 0;
}

void Object_GetOwnPropertyVia(XevObjectBase* obj, RValue* out, int32_t id) {
  *out = Unset();
  if (!obj) return;
  TGetOwnPropertyHook hook = NearestGetOwn(obj);
  if (hook) hook(obj, out, id);
}

void Object_GetProperty(XevObjectBase* obj, RValue* out, int32_t id) {
  *out = Unset();
  for (XevObjectBase* o = obj; o; o = o->m_pPrototype) {
    Object_GetOwnPropertyVia(o, out, id);
    if (!IsAbsent(out)) return;
  }
}

bool Object_HasProperty(XevObjectBase* obj, int32_t id) {
  if (!obj) return false;
  RValue found = Unset();
  ChainLookup(obj, &found, id);
  return !IsAbsent(&found);
}

void Object_Get(XevObjectBase* self, RValue* out, int32_t id) {
  RValue found = Unset();
  Object_GetProperty(self, &found, id);
  if (IsAccessorValue(&found)) {
    RValue_InitUndefined(out);
    out->flags = 0;
    Accessor_CallGetter(self, out, &found);
    return;
  }
  RValue_CopyConstruct(out, &found);
}

bool Object_ReadMember(const RValue* structValue, const RValue* name, RValue* out) {
  if (Kind(structValue) != VALUE_OBJECT || !structValue->pObj) return false;
  ScopedUnset text;
  if (Kind(name) == VALUE_STRING)
    RValue_CopyConstruct(&text.v, name);
  else if (RValue_ToJSString(&text.v, name) != CONVERT_DONE || Kind(&text.v) != VALUE_STRING)
    return false;
  RValue* member = structValue->pObj->FindMember(RValue_GetStringOrEmpty(&text.v));
  if (!member || IsAbsent(member)) return false;
  RValue_CopyConstruct(out, member);
  return true;
}

bool Object_CanPut(XevObjectBase* obj, int32_t id) {
  RValue own = Unset();
  Object_GetOwnPropertyVia(obj, &own, id);
  if (IsAccessorValue(&own)) {
    RValue* setter = own.pObj->FindOwnVariable(ACCESSOR_SETTER_SLOT);
    return setter && !IsAbsentOrUndefined(setter);
  }
  if (!IsAbsentOrUndefined(&own)) return (own.flags & RVFLAG_WRITABLE) != 0;
  bool extensible = (obj->m_flags & OBJFLAG_EXTENSIBLE) != 0;
  if (!obj->m_pPrototype) return extensible;
  RValue inherited = Unset();
  ChainLookup(obj, &inherited, id);
  if (IsAbsentOrUndefined(&inherited) || IsAccessorValue(&inherited)) return extensible;
  return (inherited.flags & RVFLAG_WRITABLE) != 0;
}

void Object_Put(XevObjectBase* obj, const RValue* value, int32_t id, bool fThrow) {
  if (!Object_CanPut(obj, id)) {
    if (fThrow) Error_Report("NoMessage");
    return;
  }
  RValue own = Unset();
  Object_GetOwnPropertyVia(obj, &own, id);
  RValue descriptor = *value;
  if (!IsAbsent(&own) && !IsAccessorValue(&own)) {
    descriptor.flags = own.flags;
    if (IsArgumentsObject(obj))
      Arguments_PutIndexed(obj, &descriptor, id);
    else
      NearestDefine(obj)(obj, id, &descriptor, fThrow);
    return;
  }
  RValue inherited = Unset();
  ChainLookup(obj, &inherited, id);
  if (IsAccessorValue(&inherited)) {
    Accessor_CallSetter(obj, value, &inherited);
    return;
  }
  descriptor.flags = RVFLAG_MEMBER_DEFAULT;
  NearestDefine(obj)(obj, id, &descriptor, fThrow);
}

int Object_DefineOwnProperty(XevObjectBase* obj, int32_t id, RValue* descriptor, bool fThrow) {
  const int reject = fThrow ? 2 : 0;
  if (!obj || id < 0) return reject;
  RValue current = Unset();
  Object_GetOwnPropertyVia(obj, &current, id);
  if (IsAbsentOrUndefined(&current)) {
    if (!(obj->m_flags & OBJFLAG_EXTENSIBLE)) return reject;
    WriteOwn(obj, id, descriptor, descriptor->flags);
    return 1;
  }
  if (IsAbsent(descriptor)) return 1;
  const uint32_t c = current.flags;
  const uint32_t d = descriptor->flags;
  const bool sameValue = Property_SameValue(descriptor, &current);
  if (sameValue && (d & kAttributeMask) == (c & kAttributeMask)) return 1;

  if (!(c & RVFLAG_CONFIGURABLE)) {
    if ((d & RVFLAG_CONFIGURABLE) || ((d & RVFLAG_ENUMERABLE) && !(c & RVFLAG_ENUMERABLE))) return reject;
  }
  uint32_t attributes = d;
  const bool currentAccessor = IsAccessorValue(&current);
  const bool newAccessor = IsAccessorValue(descriptor);
  if (currentAccessor != newAccessor) {
    if (!(c & RVFLAG_CONFIGURABLE)) return reject;
    const uint32_t kept = RVFLAG_ENUMERABLE | RVFLAG_CONFIGURABLE;
    attributes = (d & ~kept) | (d & c & kept);
  } else if (currentAccessor) {
    Error_Report("these are both accessors i guess??");
  } else if (!(c & RVFLAG_CONFIGURABLE) && !(c & RVFLAG_WRITABLE) && ((d & RVFLAG_WRITABLE) || !sameValue)) {
    return reject;
  }
  WriteOwn(obj, id, descriptor, attributes);
  return 1;
}

int Object_DeleteStrict(XevObjectBase* obj, RValue* result, int32_t id, bool strict) {
  result->v64 = 0;
  result->flags = 0;
  result->kind = VALUE_BOOL;
  auto answer = [result](bool done) {
    result->val = done ? 1.0 : 0.0;
    return 0;
  };
  int64_t index;
  if (IsArgumentsObject(obj) && DigitName(id, false, &index)) {
    XevObjectBase* arguments = ArgumentArray(obj);
    if (!arguments || index < 0 || index >= arguments->m_sizeHint) return answer(false);
    RValue* slot = arguments->GetVariableForWrite(static_cast<int32_t>(index));
    RValue_Clear(slot);
    return answer(true);
  }
  RValue* slot = id >= 0 ? obj->FindOwnVariable(id) : nullptr;
  if (!slot || IsAbsent(slot)) return answer(true);
  if (slot->flags & RVFLAG_CONFIGURABLE) {
    RValue_Release(slot);
    RValue_InitUnset(slot);
    slot->flags = 0;
    return answer(true);
  }
  if (strict) Error_Report("Trying to delete a non-configurable variable in a strict mode script.");
  return answer(false);
}

int Object_Delete(XevObjectBase* obj, RValue* result, int32_t id) { return Object_DeleteStrict(obj, result, id, false); }

void Object_SetDefaultHooks(XevObjectBase* obj) {
  obj->m_getOwnProperty = Object_GetOwnProperty;
  obj->m_deleteProperty = Object_Delete;
  obj->m_defineOwnProperty = Object_DefineOwnProperty;
}

int Arguments_GetOwnProperty(XevObjectBase* obj, RValue* out, int32_t id) {
  int64_t index;
  XevObjectBase* arguments = ArgumentArray(obj);
  if (arguments && DigitName(id, true, &index) && index < arguments->m_sizeHint) {
    // A plain copy, like every get-own-property hook gives.
    RValue* slot = arguments->FindOwnVariable(static_cast<int32_t>(index));
    if (slot && !IsAbsent(slot)) {
      *out = *slot;
    } else {
      RValue_InitUndefined(out);
      out->flags = 0;
    }
    return 0;
  }
  return Object_GetOwnProperty(obj, out, id);
}

void Arguments_PutIndexed(XevObjectBase* obj, RValue* descriptor, int32_t id) {
  int64_t index;
  XevObjectBase* arguments = ArgumentArray(obj);
  if (arguments && DigitName(id, false, &index) && index <= INT32_MAX) {
    GC_PushRoot(arguments);
    RValue_Assign(arguments->GetVariableForWrite(static_cast<int32_t>(index)), descriptor);
    GC_PopRoots(1);
    return;
  }
  NearestDefine(obj)(obj, id, descriptor, false);
}

bool Property_SameValue(const RValue* a, const RValue* b) {
  uint32_t kind = Kind(a);
  if (kind != Kind(b)) return false;
  switch (kind) {
    case VALUE_REAL:
      return a->val == b->val;
    case VALUE_INT32:
      return static_cast<double>(a->v32) == static_cast<double>(b->v32);
    case VALUE_INT64:
    case VALUE_REF:
      return static_cast<double>(a->v64) == static_cast<double>(b->v64);
    case VALUE_STRING:
      return strcmp(RValue_GetStringOrEmpty(a), RValue_GetStringOrEmpty(b)) == 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
      return true;
    case VALUE_OBJECT:
      return a->pObj == b->pObj;
    default:
      return false;
  }
}

bool JS_IsCallable(const RValue* v) {
  uint32_t kind = Kind(v);
  if (IsPrimitiveKind(kind) || kind == VALUE_UNSET) return false;
  switch (kind) {
    case VALUE_OBJECT:
      return IsFunctionValue(v);
    default:
      Error_Report("unhandled type for JS_IsCallable %d", static_cast<int>(kind));
      return false;
  }
}

// ---------------------------------------------------------------------------
// Conversions

int F_JS_ToPrimitive(RValue* out, const RValue* value, int hint) {
  uint32_t kind = Kind(value);
  if (IsPrimitiveKind(kind)) {
    RValue_CopyConstruct(out, value);
    return CONVERT_DONE;
  }
  if (kind == VALUE_OBJECT) {
    if (!value->pObj) {
      out->v64 = 0;
      out->flags = 0;
      out->kind = VALUE_NULL;
      return CONVERT_DONE;
    }
    return Object_DefaultValue(value->pObj, out, hint);
  }
  Error_Report("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(kind));
  return CONVERT_FAILED;
}

int Object_DefaultValue(XevObjectBase* obj, RValue* out, int hint) {
  if (hint == HINT_STRING) {
    for (const char* name : {"toString", "valueOf"}) {
      int code = TryConversionMethod(obj, name, out);
      if (code != 1) return code;
    }
    return CONVERT_FAILED;
  }
  int code = TryConversionMethod(obj, "valueOf", out);
  if (code != 1) return code;
  out->flags = 0;
  out->kind = VALUE_REAL;
  out->val = NAN;
  return CONVERT_DONE;
}

int RValue_ToNumber(RValue* out, const RValue* value, bool wantInt64) {
  switch (Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      RValue_InitReal(out, value->val);
      break;
    case VALUE_INT32:
    case VALUE_REF:
      RValue_InitReal(out, static_cast<double>(value->v32));
      break;
    case VALUE_INT64:
      RValue_InitReal(out, static_cast<double>(value->v64));
      break;
    case VALUE_NULL:
    case VALUE_UNDEFINED:
      RValue_InitReal(out, 0.0);
      break;
    case VALUE_STRING:
      SetNumberFromText(out, RValue_GetStringOrEmpty(value), wantInt64);
      return CONVERT_DONE;
    case VALUE_OBJECT: {
      XevObjectBase* obj = value->pObj;
      if (!obj) {
        RValue_InitReal(out, 0.0);
        break;
      }
      if (obj->m_kind == OBJECT_KIND_INSTANCE) {
        RValue_InitReal(out, static_cast<double>(static_cast<CInstance*>(obj)->i_id));
        break;
      }
      ScopedUnset primitive;
      int code = F_JS_ToPrimitive(&primitive.v, value, HINT_NUMBER);
      if (code != CONVERT_DONE) return code;
      return RValue_ToNumber(out, &primitive.v, wantInt64);
    }
    default:
      return CONVERT_DONE;
  }
  out->flags = 0;
  return CONVERT_DONE;
}

int RValue_ToJSString(RValue* out, const RValue* value) {
  *out = Unset();
  double number;
  switch (Kind(value)) {
    case VALUE_REAL:
      number = value->val;
      break;
    case VALUE_INT32:
    case VALUE_REF:
      number = static_cast<double>(value->v32);
      break;
    case VALUE_INT64:
      number = static_cast<double>(value->v64);
      break;
    case VALUE_STRING:
      RValue_CopyConstruct(out, value);
      return CONVERT_DONE;
    case VALUE_UNDEFINED:
      RValue_SetStringConstant(out, "undefined");
      return CONVERT_DONE;
    case VALUE_NULL:
      RValue_SetStringConstant(out, "null");
      return CONVERT_DONE;
    case VALUE_BOOL:
      RValue_SetStringConstant(out, value->val != 0.0 ? "true" : "false");
      return CONVERT_DONE;
    case VALUE_OBJECT: {
      ScopedUnset primitive;
      int code = F_JS_ToPrimitive(&primitive.v, value, HINT_STRING);
      if (code != CONVERT_DONE) return code;
      return RValue_ToJSString(out, &primitive.v);
    }
    default:
      RValue_SetStringConstant(out, "[[unknown]]");
      return CONVERT_DONE;
  }
  if (std::isnan(number)) {
    RValue_SetStringConstant(out, "NaN");
  } else if (std::isinf(number)) {
    RValue_SetStringConstant(out, number > 0 ? "Infinity" : "-Infinity");
  } else if (number == 0.0) {
    RValue_SetStringConstant(out, "0");
  } else {
    char buffer[256];
    buffer[0] = '\0';
    Number_FormatShortest(buffer, number, 0, sizeof buffer);
    RValue_SetString(out, buffer);
  }
  return CONVERT_DONE;
}

void Number_FormatShortest(char* buffer, double x, int digits, size_t size) {
  if (digits < 0 || size < static_cast<size_t>(digits) + 10) return;
  const char* special = nullptr;
  if (std::isnan(x))
    special = "NaN";
  else if (std::isinf(x))
    special = x > 0 ? "Infinity" : "-Infinity";
  else if (x == 0.0)
    special = std::signbit(x) ? "-0" : "0";
  if (special) {
    strcpy(buffer, special);
    return;
  }

  // The digit string and decimal exponent, from the scientific form.
  char sci[1100];
  std::to_chars_result r = digits > 0 ? std::to_chars(sci, sci + sizeof sci - 1, std::fabs(x),
                                                      std::chars_format::scientific, digits - 1)
                                      : std::to_chars(sci, sci + sizeof sci - 1, std::fabs(x),
                                                      std::chars_format::scientific);
  if (r.ec != std::errc()) return;
  *r.ptr = '\0';
  char* ePos = strchr(sci, 'e');
  char mantissa[1100];
  int n = 0;
  for (const char* p = sci; p < ePos; ++p)
    if (*p != '.') mantissa[n++] = *p;
  while (n > 1 && mantissa[n - 1] == '0') --n;  // trailing zeros carry nothing
  const int e = atoi(ePos + 1) + 1;  // decimal point after e digits

  char out[1200];
  int len = 0;
  if (x < 0) out[len++] = '-';
  if (e < -5 || e > n + 20) {
    out[len++] = mantissa[0];
    if (n > 1) {
      out[len++] = '.';
      memcpy(out + len, mantissa + 1, static_cast<size_t>(n - 1));
      len += n - 1;
    }
    len += snprintf(out + len, sizeof out - static_cast<size_t>(len), "e%c%d", e - 1 < 0 ? '-' : '+',
                    std::abs(e - 1));
  } else if (e <= 0) {
    out[len++] = '0';
    out[len++] = '.';
    for (int i = 0; i < -e; ++i) out[len++] = '0';
    memcpy(out + len, mantissa, static_cast<size_t>(n));
    len += n;
  } else {
    for (int i = 0; i < e || i < n; ++i) {
      if (i == e) out[len++] = '.';
      out[len++] = i < n ? mantissa[i] : '0';
    }
  }
  if (static_cast<size_t>(len) + 1 > size) return;
  memcpy(buffer, out, static_cast<size_t>(len));
  buffer[len] = '\0';
}

bool Char_IsJSWhiteSpace(uint32_t codePoint) {
  if (codePoint <= 160) return (codePoint >= 9 && codePoint <= 13) || codePoint == 32 || codePoint == 160;
  if (codePoint == 8232) return true;
  if (codePoint > 0x10FFFF) return false;
  size_t lo = 0, hi = sizeof kWideWhiteSpace / sizeof kWideWhiteSpace[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (codePoint < kWideWhiteSpace[mid].first)
      hi = mid;
    else if (codePoint > kWideWhiteSpace[mid].last)
      lo = mid + 1;
    else
      return true;
  }
  return false;
}

uint64_t Double_ExponentBits(double x) {
  uint64_t bits;
  memcpy(&bits, &x, sizeof bits);
  uint64_t exponent = bits & 0x7FF0000000000000ull;
  if (std::isnan(x) || std::isinf(x)) exponent |= 1;
  return exponent;
}

bool Char_IsRadixDigit(int character, int radix) {
  static const char kLower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  static const char kUpper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (radix > 36) radix = 36;
  for (int i = 0; i < radix; ++i)
    if (character == kLower[i] || character == kUpper[i]) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Text of a struct

void Struct_FormatText(RValue* result, XevObjectBase* obj) {
  TextBuilder tb;
  TextBuilder_Append(&tb, "{ ");
  bool first = true;
  if (obj && obj->m_pVars) {
    CVariableMap* map = obj->m_pVars;
    for (int32_t i = 0; i < map->m_curSize; ++i) {
      const CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash <= 0 || e.m_key == STATIC_INITIALISED_ID) continue;
      if (IsAbsent(e.m_pValue)) continue;
      const char* name = Variable_GetName(e.m_key);
      if (HiddenName(name)) continue;
      AppendMember(&tb, first, name, e.m_pValue, obj);
    }
  }
  for (XevObjectBase* proto = obj ? obj->m_pPrototype : nullptr; proto; proto = proto->m_pPrototype) {
    if (!proto->m_pVars) continue;
    CVariableMap* map = proto->m_pVars;
    for (int32_t i = 0; i < map->m_curSize; ++i) {
      const CVariableMap::Element& e = map->m_elements[i];
      if (e.m_hash <= 0 || !RValue_IsPropertyObject(e.m_pValue)) continue;
      const char* name = Variable_GetName(e.m_key);
      if (HiddenName(name)) continue;
      AppendMember(&tb, first, name, e.m_pValue, obj);
    }
  }
  TextBuilder_Append(&tb, " }");
  RValue_SetString(result, tb.m_pData);
  TextBuilder_Free(&tb);
}

BUILTIN(Struct_ToStringRoutine) {
  Struct_FormatText(result, reinterpret_cast<XevObjectBase*>(self));
}
