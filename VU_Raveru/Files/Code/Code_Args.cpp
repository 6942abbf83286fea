#include "VU_Raveru/Files/Code/Code_Args.h"

#include <cmath>
#include <cstring>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Property.h"
#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Object/Instance.h"
#include "VU_Raveru/Platform/MemoryManager.h"

const BuiltinFunctionEntry* g_pCurrentBuiltin = nullptr;

const char* Builtin_GetName() {
  if (g_pCurrentBuiltin == nullptr || g_pCurrentBuiltin->m_pName == nullptr) return "Unknown Function";
  return g_pCurrentBuiltin->m_pName;
}

namespace {

int32_t Low32(const RValue* v) { return static_cast<int32_t>(static_cast<uint32_t>(v->v64)); }

// The id of an instance object value.
bool InstanceId(const RValue* v, int32_t* id) {
  if (RValue_Kind(v) != VALUE_OBJECT || v->pObj == nullptr || v->pObj->m_kind != OBJECT_KIND_INSTANCE)
    return false;
  *id = static_cast<const CInstance*>(v->pObj)->i_id;
  return true;
}

const char* StringText(const RValue* v) {
  if (RValue_Kind(v) != VALUE_STRING || v->pStr == nullptr) return nullptr;
  return v->pStr->m_pText;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A string whose first character is a decimal digit.
bool IsDigitLed(const RValue* v) {
  const char* text = StringText(v);
  return text != nullptr && IsDigit(text[0]);
}

// The number a digit-led text converts to (a real or an int64).
RValue TextToNumber(const RValue* v, bool wantInt64) {
  RValue number;
  number.flags = 0;
  RValue_InitReal(&number, 0.0);
  RValue_ToNumber(&number, v, wantInt64);
  return number;
}

void ReportType(const RValue* v, int index, const char* expected) {
  Error_Report("%s argument %d incorrect type (%s) expecting a %s", Builtin_GetName(), index + 1,
               RValue_KindName(v), expected);
}

// Truncation of a real to unsigned 32 bits: through a signed 32-bit
// integer when negative; NaN and reals beyond the int64 range give 0.
uint32_t RealToUInt32(const RValue* v) {
  double d = v->val;
  if (d < 0) return static_cast<uint32_t>(RValue_ToInt32(v));
  if (d < 4294967296.0) return static_cast<uint32_t>(d);
  if (d < 9223372036854775808.0) return static_cast<uint32_t>(static_cast<int64_t>(d));
  return 0;
}

}  // namespace

double BuiltinArg_GetReal(RValue* args, int index) {
  RValue* v = &args[index];
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return v->val;
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<double>(Low32(v));
    case VALUE_INT64:
      return static_cast<double>(v->v64);
    case VALUE_STRING:
      if (IsDigitLed(v)) {
        RValue number = TextToNumber(v, false);
        return BuiltinArg_GetReal(&number, 0);
      }
      break;
    default:
      break;
  }
  ReportType(v, index, "Number (XevGR)");
  return 0.0;
}

float BuiltinArg_GetFloat(RValue* args, int index) {
  RValue* v = &args[index];
  int32_t id;
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return static_cast<float>(v->val);
    case VALUE_OBJECT:
      if (InstanceId(v, &id)) return static_cast<float>(id);
      break;
    case VALUE_INT32:
    case VALUE_REF:
      return static_cast<float>(Low32(v));
    case VALUE_INT64:
      return static_cast<float>(v->v64);
    case VALUE_STRING: {
      const char* text = StringText(v);
      if (text != nullptr && (IsDigit(text[0]) || (text[0] == '-' && IsDigit(text[1])))) {
        RValue number = TextToNumber(v, false);
        return BuiltinArg_GetFloat(&number, 0);
      }
      break;
    }
    default:
      break;
  }
  ReportType(v, index, "Number (XevGF)");
  return 0.0f;
}

int32_t BuiltinArg_GetInt32(RValue* args, int index) {
  RValue* v = &args[index];
  int32_t id;
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return RValue_ToInt32(v);
    case VALUE_OBJECT:
      if (InstanceId(v, &id)) return id;
      break;
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
      return Low32(v);
    case VALUE_STRING:
      if (IsDigitLed(v)) {
        RValue number = TextToNumber(v, false);
        return BuiltinArg_GetInt32(&number, 0);
      }
      break;
    default:
      break;
  }
  ReportType(v, index, "Number (XevGI32)");
  return 0;
}

uint32_t BuiltinArg_GetUInt32(RValue* args, int index) {
  RValue* v = &args[index];
  int32_t id;
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return RealToUInt32(v);
    case VALUE_OBJECT:
      if (InstanceId(v, &id)) return static_cast<uint32_t>(id);
      break;
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_REF:
      return static_cast<uint32_t>(v->v64);
    case VALUE_STRING:
      if (IsDigitLed(v)) {
        RValue number = TextToNumber(v, false);
        return BuiltinArg_GetUInt32(&number, 0);
      }
      break;
    default:
      break;
  }
  ReportType(v, index, "Number (XevGU32)");
  return 0;
}

int64_t BuiltinArg_GetInt64(RValue* args, int index) {
  RValue* v = &args[index];
  int32_t id;
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return RValue_ToInt64(v);
    case VALUE_OBJECT:
      if (InstanceId(v, &id)) return id;
      break;
    case VALUE_INT32:
    case VALUE_REF:
      return Low32(v);
    case VALUE_INT64:
      return v->v64;
    case VALUE_STRING:
      if (IsDigitLed(v)) {
        RValue number = TextToNumber(v, true);
        // Text left after the number reads as the largest int64.
        if (RValue_Kind(&number) == VALUE_REAL && std::isnan(number.val)) return INT64_MAX;
        return BuiltinArg_GetInt64(&number, 0);
      }
      break;
    default:
      break;
  }
  ReportType(v, index, "Number");
  return 0;
}

int64_t BuiltinArg_GetNumberOrPointer(RValue* args, int index) {
  RValue* v = &args[index];
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
      return RValue_ToInt64(v);
    case VALUE_PTR:
    case VALUE_INT64:
      return v->v64;
    case VALUE_INT32:
    case VALUE_REF:
      return Low32(v);
    default:
      break;
  }
  ReportType(v, index, "Number or Pointer");
  return -1;
}

bool BuiltinArg_GetBool(RValue* args, int index) {
  RValue* v = &args[index];
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
      return v->val > 0.5;
    case VALUE_PTR:
      return v->ptr != nullptr;
    case VALUE_OBJECT:
      return v->pObj != nullptr;
    case VALUE_INT32:
    case VALUE_REF:
      return Low32(v) > 0;
    case VALUE_INT64:
      return v->v64 > 0;
    case VALUE_BOOL:
      return v->val != 0.0;  // NaN counts as true
    case VALUE_UNDEFINED:
      return false;
    default:
      break;
  }
  ReportType(v, index, "Boolean (XevGB)");
  return false;
}

const char* BuiltinArg_GetString(RValue* args, int index) {
  RValue* v = &args[index];
  switch (RValue_Kind(v)) {
    case VALUE_STRING: {
      const char* text = StringText(v);
      return text != nullptr ? text : "";
    }
    case VALUE_REAL:
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF: {
      size_t capacity = 16;
      char* buffer = static_cast<char*>(MemoryManager::Alloc(capacity, "VU_Raveru\\Files\\Code\\Code_Main", 804, true));
      struct FreeBuffer {
        char*& buffer;
        ~FreeBuffer() { MemoryManager::Free(buffer); }
      } freeBuffer{buffer};
      char* cursor = buffer;
      RValue_AppendText(cursor, buffer, capacity, v);
      char* text = static_cast<char*>(Nursery_Alloc(capacity));
      if (text == nullptr) return "";
      memcpy(text, buffer, capacity);
      return text;
    }
    default:
      break;
  }
  ReportType(v, index, "String (XevGS)");
  return "";
}

void* BuiltinArg_GetPointer(RValue* args, int index) {
  RValue* v = &args[index];
  if (RValue_Kind(v) == VALUE_PTR) return v->ptr;
  ReportType(v, index, "Pointer");
  return nullptr;
}

RefArray* BuiltinArg_GetArray(RValue* args, int index, bool refuseImmutable) {
  RValue* v = &args[index];
  if (RValue_Kind(v) != VALUE_ARRAY) {
    Error_Report("%s :: argument %d is not an array", Builtin_GetName(), index);
    return nullptr;
  }
  RefArray* array = v->pArr;
  if (refuseImmutable && array != nullptr && (array->m_flags & ARRAY_IMMUTABLE) != 0) {
    Error_Report("%s :: argument %d cannot be an immutable array", Builtin_GetName(), index);
    return nullptr;
  }
  return array;
}

XevObjectBase* BuiltinArg_GetStruct(RValue* args, int index) {
  RValue* v = &args[index];
  if (RValue_Kind(v) == VALUE_OBJECT) {
    if (v->pObj != nullptr && v->pObj->m_kind == OBJECT_KIND_INSTANCE) {
      Error_Report("%s argument %d cannot be an instance", Builtin_GetName(), index + 1);
      return nullptr;
    }
    return v->pObj;
  }
  Error_Report("%s argument %d incorrect type (%s) needs to be a struct", Builtin_GetName(), index + 1,
               RValue_KindName(v));
  return nullptr;
}

RValue* BuiltinArg_GetFunction(RValue* args, int index, CInstance* self, CInstance* other) {
  RValue* v = &args[index];
  if (!FunctionValue_IsCallable(v)) {
    Error_Report("%s :: argument %d is neither a method or a function", Builtin_GetName(), index);
    return nullptr;
  }
  switch (RValue_Kind(v)) {
    case VALUE_REF:
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
      // A function index: an unbound method of it, made by the builtin
      // `method`, lives until the end of the frame.
      int32_t row = Function_FindBuiltin("method");
      if (row < 0 || row >= g_BuiltinFunctionCount) return nullptr;
      RValue* method = static_cast<RValue*>(Nursery_Alloc(sizeof(RValue)));
      if (method == nullptr) return nullptr;
      RValue_InitUndefined(method);
      method->flags = 0;
      RValue methodArgs[2];
      RValue_InitUndefined(&methodArgs[0]);
      methodArgs[0].flags = 0;
      RValue_InitReal(&methodArgs[1], static_cast<double>(RValue_ToInt32(v)));
      methodArgs[1].flags = 0;
      g_pBuiltinFunctions[row].m_pFunction(method, self, other, 2, methodArgs);
      return method;
    }
    default:
      return v;
  }
}

int32_t BuiltinArg_GetRefIndex(RValue* args, int index, uint32_t refType, bool quiet) {
  RValue* v = &args[index];
  switch (RValue_Kind(v)) {
    case VALUE_UNDEFINED:
    case VALUE_OBJECT:
      if (!quiet) ReportType(v, index, RefType_GetName(refType));
      return -1;
    case VALUE_REF: {
      uint32_t type = static_cast<uint32_t>(static_cast<uint64_t>(v->v64) >> 32);
      if (type == refType) return Low32(v);
      if (!quiet)
        Error_Report("%s argument %d incorrect type (%s) expecting a %s", Builtin_GetName(), index + 1,
                     RefType_GetName(type), RefType_GetName(refType));
      return -1;
    }
    default:
      return BuiltinArg_GetInt32(args, index);
  }
}

int32_t BuiltinArg_GetRefInRange(RValue* args, int index, uint32_t refType, int32_t limit, void* const* table,
                                 bool skipCheck, bool quiet) {
  int32_t ref = BuiltinArg_GetRefIndex(args, index, refType, quiet);
  if (!skipCheck) {
    bool bad = ref < 0 || ref >= limit || (table != nullptr && table[ref] == nullptr);
    if (bad)
      Error_Report("%s argument %d invalid reference to (%s) - requested %d max is %d", Builtin_GetName(),
                   index + 1, RefType_GetName(refType), ref, limit);
  }
  return ref;
}

int32_t BuiltinArg_GetRefValid(RValue* args, int index, uint32_t refType, TRefValidTest valid, bool skipCheck,
                               bool quiet) {
  int32_t ref = BuiltinArg_GetRefIndex(args, index, refType, quiet);
  if (!skipCheck && valid != nullptr && !valid(ref))
    Error_Report("%s argument %d invalid reference to (%s) - requested %d", Builtin_GetName(), index + 1,
                 RefType_GetName(refType), ref);
  return ref;
}

bool Builtin_RequireInstance(CInstance* self) {
  if (self != nullptr && self->m_kind == OBJECT_KIND_INSTANCE) return true;
  Error_Report("%s() must be called in an instance context", Builtin_GetName());
  return false;
}
