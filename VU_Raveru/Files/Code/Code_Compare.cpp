#include "VU_Raveru/Files/Code/Code_Compare.h"

#include <cfloat>
#include <cmath>

#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefString.h"

namespace {

constexpr uint32_t Pair(uint32_t a, uint32_t b) { return a * 16 + b; }

inline int32_t Order(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

inline int32_t Low32(const RValue* v) { return static_cast<int32_t>(static_cast<uint32_t>(v->v64)); }

// A bool's double truncated to an integer.
inline int64_t BoolInt(double d) {
  if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0)) return 0;
  return static_cast<int64_t>(d);
}

inline float ToFloat(double d) {
  if (d > FLT_MAX) return INFINITY;
  if (d < -FLT_MAX) return -INFINITY;
  return static_cast<float>(d);
}

// Sign of a difference against epsilon; a NaN difference gives nanResult.
inline int32_t DiffResult(double d, double epsilon, int32_t nanResult) {
  if (std::isnan(d)) return nanResult;
  if (std::fabs(d) <= epsilon) return 0;
  return d < 0 ? -1 : 1;
}

// Two doubles: equal infinities are equal.
inline int32_t CompareReals(double a, double b, double epsilon, int32_t nanResult) {
  double d = a - b;
  if (std::isnan(d) && std::isinf(a) && std::isinf(b)) d = 0.0;
  return DiffResult(d, epsilon, nanResult);
}

// A real against a 32-bit integer, in single precision.
inline int32_t CompareSingle(float a, float b, double epsilon) {
  float d = a - b;
  return DiffResult(static_cast<double>(d), epsilon, 1);
}

const char* TextOf(const RValue* v) {
  if (v->pStr == nullptr || v->pStr->m_pText == nullptr) return "";
  return v->pStr->m_pText;
}

int32_t CompareStrings(const RValue* a, const RValue* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(TextOf(a));
  const unsigned char* q = reinterpret_cast<const unsigned char*>(TextOf(b));
  while (*p != 0 && *p == *q) {
    ++p;
    ++q;
  }
  if (*p == *q) return 0;
  bool aMissing = a->pStr == nullptr || a->pStr->m_pText == nullptr;
  bool bMissing = b->pStr == nullptr || b->pStr->m_pText == nullptr;
  // A missing text against a non-empty one is "after" on either side.
  if (aMissing || bMissing) return 1;
  return *p < *q ? -1 : 1;
}

// A string against a number; swapped when the string is the right value.
int32_t CompareStringNumber(const RValue* str, const RValue* num, double epsilon, bool ordering, bool swapped) {
  const char* text = TextOf(str);
  bool failed = false;
  int32_t r;
  switch (RValue_Kind(num)) {
    case VALUE_REAL: {
      double d = String_ToRealChecked(text, ordering, &failed);
      if (failed) return 1;
      return swapped ? CompareReals(num->val, d, epsilon, 1) : CompareReals(d, num->val, epsilon, 1);
    }
    case VALUE_INT32:
    case VALUE_REF: {
      int64_t i = String_ToInt64Checked(text, ordering, &failed);
      if (failed) return 1;
      r = Order(static_cast<int32_t>(static_cast<uint64_t>(i)), Low32(num));
      break;
    }
    case VALUE_INT64: {
      int64_t i = String_ToInt64Checked(text, ordering, &failed);
      if (failed) return 1;
      r = Order(i, num->v64);
      break;
    }
    default: {  // bool
      bool b = String_ToBoolChecked(text, ordering, &failed);
      if (failed) return 1;
      r = Order(b ? 1 : 0, BoolInt(num->val));
      break;
    }
  }
  return swapped ? -r : r;
}

inline bool ComparableWithUnset(uint32_t kind) {
  switch (kind) {
    case VALUE_REAL:
    case VALUE_ARRAY:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
    case VALUE_REF:
    case VALUE_UNSET:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon, bool ordering) {
  const uint32_t ka = RValue_Kind(a);
  const uint32_t kb = RValue_Kind(b);
  if (ka <= 15 && kb <= 15) {
    switch (Pair(ka, kb)) {
      // Reals and bools.
      case Pair(VALUE_REAL, VALUE_REAL):
      case Pair(VALUE_REAL, VALUE_BOOL):
      case Pair(VALUE_BOOL, VALUE_REAL):
      case Pair(VALUE_BOOL, VALUE_BOOL):
        return CompareReals(a->val, b->val, epsilon, COMPARE_UNORDERED);

      // Reals against 32-bit integers, in single precision.
      case Pair(VALUE_REAL, VALUE_INT32):
      case Pair(VALUE_REAL, VALUE_REF):
        return CompareSingle(ToFloat(a->val), static_cast<float>(Low32(b)), epsilon);
      case Pair(VALUE_INT32, VALUE_REAL):
      case Pair(VALUE_REF, VALUE_REAL):
        return CompareSingle(static_cast<float>(Low32(a)), ToFloat(b->val), epsilon);

      // Reals against int64, in double precision.
      case Pair(VALUE_REAL, VALUE_INT64):
        return DiffResult(a->val - static_cast<double>(b->v64), epsilon, 1);
      case Pair(VALUE_INT64, VALUE_REAL):
        return DiffResult(static_cast<double>(a->v64) - b->val, epsilon, 1);

      // Integer pairs, exact.
      case Pair(VALUE_INT32, VALUE_INT32):
      case Pair(VALUE_INT32, VALUE_REF):
      case Pair(VALUE_REF, VALUE_INT32):
        return Order(Low32(a), Low32(b));
      case Pair(VALUE_BOOL, VALUE_INT32):
      case Pair(VALUE_BOOL, VALUE_REF):
        return Order(static_cast<int32_t>(static_cast<uint64_t>(BoolInt(a->val))), Low32(b));
      case Pair(VALUE_INT32, VALUE_BOOL):
      case Pair(VALUE_REF, VALUE_BOOL):
        return Order(Low32(a), static_cast<int32_t>(static_cast<uint64_t>(BoolInt(b->val))));
      case Pair(VALUE_INT64, VALUE_INT32):
      case Pair(VALUE_INT64, VALUE_REF):
        return Order(a->v64, Low32(b));
      case Pair(VALUE_INT32, VALUE_INT64):
      case Pair(VALUE_REF, VALUE_INT64):
        return Order(Low32(a), b->v64);
      case Pair(VALUE_INT64, VALUE_INT64):
      case Pair(VALUE_REF, VALUE_REF):
        return Order(a->v64, b->v64);
      case Pair(VALUE_BOOL, VALUE_INT64):
        return Order(BoolInt(a->val), b->v64);
      case Pair(VALUE_INT64, VALUE_BOOL):
        return Order(a->v64, BoolInt(b->val));

      // Strings.
      case Pair(VALUE_STRING, VALUE_STRING):
        return CompareStrings(a, b);
      case Pair(VALUE_STRING, VALUE_REAL):
      case Pair(VALUE_STRING, VALUE_INT32):
      case Pair(VALUE_STRING, VALUE_INT64):
      case Pair(VALUE_STRING, VALUE_BOOL):
      case Pair(VALUE_STRING, VALUE_REF):
        return CompareStringNumber(a, b, epsilon, ordering, false);
      case Pair(VALUE_REAL, VALUE_STRING):
      case Pair(VALUE_INT32, VALUE_STRING):
      case Pair(VALUE_INT64, VALUE_STRING):
      case Pair(VALUE_BOOL, VALUE_STRING):
      case Pair(VALUE_REF, VALUE_STRING):
        return CompareStringNumber(b, a, epsilon, ordering, true);

      // Arrays, by identity.
      case Pair(VALUE_ARRAY, VALUE_ARRAY):
        return a->pArr != nullptr && a->pArr == b->pArr ? 0 : 1;
      case Pair(VALUE_ARRAY, VALUE_UNDEFINED):
        return a->pArr == nullptr ? 0 : 1;
      case Pair(VALUE_UNDEFINED, VALUE_ARRAY):
        return b->pArr == nullptr ? 0 : 1;
      case Pair(VALUE_ARRAY, VALUE_REAL):
      case Pair(VALUE_ARRAY, VALUE_OBJECT):
      case Pair(VALUE_ARRAY, VALUE_INT32):
      case Pair(VALUE_ARRAY, VALUE_INT64):
      case Pair(VALUE_ARRAY, VALUE_BOOL):
      case Pair(VALUE_ARRAY, VALUE_REF):
      case Pair(VALUE_REAL, VALUE_ARRAY):
      case Pair(VALUE_OBJECT, VALUE_ARRAY):
      case Pair(VALUE_INT32, VALUE_ARRAY):
      case Pair(VALUE_INT64, VALUE_ARRAY):
      case Pair(VALUE_BOOL, VALUE_ARRAY):
      case Pair(VALUE_REF, VALUE_ARRAY):
        if (ordering) Error_Report("Illegal array use");
        return 1;

      // Undefined.
      case Pair(VALUE_UNDEFINED, VALUE_UNDEFINED):
        return 0;
      case Pair(VALUE_UNDEFINED, VALUE_REAL):
      case Pair(VALUE_UNDEFINED, VALUE_OBJECT):
      case Pair(VALUE_UNDEFINED, VALUE_INT32):
      case Pair(VALUE_UNDEFINED, VALUE_INT64):
      case Pair(VALUE_UNDEFINED, VALUE_BOOL):
      case Pair(VALUE_UNDEFINED, VALUE_REF):
      case Pair(VALUE_REAL, VALUE_UNDEFINED):
      case Pair(VALUE_OBJECT, VALUE_UNDEFINED):
      case Pair(VALUE_INT32, VALUE_UNDEFINED):
      case Pair(VALUE_INT64, VALUE_UNDEFINED):
      case Pair(VALUE_BOOL, VALUE_UNDEFINED):
      case Pair(VALUE_REF, VALUE_UNDEFINED):
        return COMPARE_UNORDERED;

      // Pointers and objects, by identity (the lower address is "after").
      case Pair(VALUE_PTR, VALUE_PTR):
      case Pair(VALUE_OBJECT, VALUE_OBJECT): {
        uintptr_t pa = reinterpret_cast<uintptr_t>(a->ptr);
        uintptr_t pb = reinterpret_cast<uintptr_t>(b->ptr);
        if (pa == pb) return 0;
        return pa < pb ? 1 : -1;
      }
      default:
        break;
    }
  } else if ((ka == VALUE_UNSET && ComparableWithUnset(kb)) || (kb == VALUE_UNSET && ComparableWithUnset(ka))) {
    Error_Report("Cannot compare unset variables");
    return 0;
  }
  return ka == VALUE_REAL ? -1 : 1;
}

int ArraySort_CompareAscending(const void* a, const void* b) {
  return RValue_Compare(static_cast<const RValue*>(a), static_cast<const RValue*>(b), g_MathEpsilon, false);
}

int ArraySort_CompareDescending(const void* a, const void* b) {
  return -RValue_Compare(static_cast<const RValue*>(a), static_cast<const RValue*>(b), g_MathEpsilon, false);
}
