#include "VU_Raveru/Files/Code/Code_Operators.h"

#include <cmath>

#include "VU_Raveru/Files/Code/Code_Compare.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/Code/RefString.h"

double g_MathEpsilon = 1e-05;

namespace {

// Two's complement arithmetic without signed overflow.
inline int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Div32(int32_t a, int32_t b) {
  return b == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b;
}
inline int32_t Mod32(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }
inline int64_t Add64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
inline int64_t Sub64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
inline int64_t Mul64(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
inline int64_t Div64(int64_t a, int64_t b) {
  return b == -1 ? static_cast<int64_t>(0ull - static_cast<uint64_t>(a)) : a / b;
}
inline int64_t Mod64(int64_t a, int64_t b) { return b == -1 ? 0 : a % b; }

inline uint32_t KindOf(const RValue* v) { return v->kind & KIND_MASK; }

// The right value of an integer pair widened to 64 bits.
inline int64_t Wide(const RValue* v) { return KindOf(v) == VALUE_INT32 ? v->v32 : v->v64; }

inline void StoreReal(RValue* v, double d) {
  RValue_Destroy(v);
  v->kind = VALUE_REAL;
  v->val = d;
}
inline void StoreInt32(RValue* v, int32_t i) {
  v->kind = VALUE_INT32;
  v->v64 = static_cast<uint32_t>(i);
}
inline void StoreInt64(RValue* v, int64_t i) {
  v->kind = VALUE_INT64;
  v->v64 = i;
}

// A string left value becomes the real it converts to.
inline void StringToReal(RValue* v) {
  double d = RValue_ToReal(v);
  StoreReal(v, d);
}

// A temporary value destroyed on every exit.
struct TempValue {
  RValue v;
  TempValue() {
    v.v64 = 0;
    v.flags = 0;
    v.kind = VALUE_UNDEFINED;
  }
  static TempValue Real(double d) {
    TempValue t;
    RValue_InitReal(&t.v, d);
    return t;
  }
  static TempValue Int32(int32_t i) {
    TempValue t;
    StoreInt32(&t.v, i);
    return t;
  }
  static TempValue Int64(int64_t i) {
    TempValue t;
    StoreInt64(&t.v, i);
    return t;
  }
  TempValue(TempValue&& other) noexcept : v(other.v) {
    other.v.kind = VALUE_UNDEFINED;
    other.v.v64 = 0;
  }
  ~TempValue() { RValue_Destroy(&v); }
  TempValue(const TempValue&) = delete;
  TempValue& operator=(const TempValue&) = delete;
};

// Destroys a thin form's result when the operation throws.
struct ResultGuard {
  RValue* result;
  bool armed = true;
  ~ResultGuard() {
    if (!armed) return;
    RValue_Destroy(result);
    result->kind = VALUE_UNDEFINED;
    result->v64 = 0;
  }
};

typedef RValue* (*InPlaceOp)(RValue*, const RValue*);

RValue* ApplyToCopy(RValue* result, const RValue* left, const RValue* right, InPlaceOp op) {
  RValue_CopyConstruct(result, left);
  ResultGuard guard{result};
  op(result, right);
  guard.armed = false;
  return result;
}

RValue* ApplyToConstant(RValue* result, double left, const RValue* right, InPlaceOp op) {
  result->flags = 0;
  RValue_InitReal(result, left);
  ResultGuard guard{result};
  op(result, right);
  guard.armed = false;
  return result;
}

// Real rules shared by the kinds that fall back to reals.
void RealAdd(RValue* left, const RValue* right) {
  double r = RValue_ToReal(right);
  left->val += r;
}
void RealSub(RValue* left, const RValue* right) {
  double r = RValue_ToReal(right);
  left->val -= r;
}
void RealMul(RValue* left, const RValue* right) {
  if (KindOf(right) == VALUE_STRING) {
    String_Repeat(left, right);
    return;
  }
  double r = RValue_ToReal(right);
  left->val *= r;
}
void RealDiv(RValue* left, const RValue* right) {
  if (KindOf(right) == VALUE_PTR) {
    RValue_ReportBadOperands("/=", left, right);
    return;
  }
  double r = RValue_ToReal(right);
  left->val /= r;
}
double RealRemainder(double a, double b) {
  if (b == 0.0 || std::isnan(b)) Error_Report("unable to mod by 0");
  return std::fmod(a, b);
}
void RealMod(RValue* left, const RValue* right) {
  if (KindOf(right) == VALUE_PTR) {
    RValue_ReportBadOperands("%=", left, right);
    return;
  }
  double r = RValue_ToReal(right);
  left->val = RealRemainder(left->val, r);
}

inline bool IsIntegerKind(uint32_t kind) { return kind == VALUE_INT32 || kind == VALUE_INT64; }

}  // namespace

// ---------------------------------------------------------------------------

void RValue_ReportBadOperands(const char* op, const RValue* left, const RValue* right) {
  struct Texts {
    TextBuilder lhs, rhs;
    ~Texts() {
      TextBuilder_Free(&lhs);
      TextBuilder_Free(&rhs);
    }
  } texts;
  TextBuilder_AppendValue(&texts.lhs, left);
  TextBuilder_AppendValue(&texts.rhs, right);
  Error_Report("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op,
               texts.lhs.m_pData != nullptr ? texts.lhs.m_pData : "", static_cast<int>(KindOf(left)),
               texts.rhs.m_pData != nullptr ? texts.rhs.m_pData : "", static_cast<int>(KindOf(right)));
}

RValue* RValue_AddAssign(RValue* left, const RValue* right) {
  switch (KindOf(left)) {
    case VALUE_REAL:
      RealAdd(left, right);
      break;
    case VALUE_INT32:
      switch (KindOf(right)) {
        case VALUE_REAL:
          StoreReal(left, static_cast<double>(left->v32) + right->val);
          break;
        case VALUE_INT64:
          StoreInt64(left, Add64(left->v32, right->v64));
          break;
        default: {
          int32_t r = RValue_ToInt32(right);
          StoreInt32(left, Add32(left->v32, r));
          break;
        }
      }
      break;
    case VALUE_INT64:
      if (KindOf(right) == VALUE_REAL) {
        StoreReal(left, static_cast<double>(left->v64) + right->val);
      } else {
        int64_t r = RValue_ToInt64(right);
        StoreInt64(left, Add64(left->v64, r));
      }
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      RealAdd(left, right);
      break;
    case VALUE_STRING:
      if (KindOf(right) == VALUE_STRING)
        String_Concat(left, right);
      else
        Error_Report("unable to add a number to string");
      break;
    default:
      RValue_ReportBadOperands("+=", left, right);
      break;
  }
  return left;
}

RValue* RValue_SubAssign(RValue* left, const RValue* right) {
  switch (KindOf(left)) {
    case VALUE_REAL:
      RealSub(left, right);
      break;
    case VALUE_INT32:
      switch (KindOf(right)) {
        case VALUE_REAL:
          StoreReal(left, static_cast<double>(left->v32) - right->val);
          break;
        case VALUE_INT64:
          StoreInt64(left, Sub64(left->v32, right->v64));
          break;
        default: {
          int32_t r = RValue_ToInt32(right);
          StoreInt32(left, Sub32(left->v32, r));
          break;
        }
      }
      break;
    case VALUE_INT64:
      if (KindOf(right) == VALUE_REAL) {
        StoreReal(left, static_cast<double>(left->v64) - right->val);
      } else {
        int64_t r = RValue_ToInt64(right);
        StoreInt64(left, Sub64(left->v64, r));
      }
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      RealSub(left, right);
      break;
    case VALUE_STRING:
      StringToReal(left);
      RealSub(left, right);
      break;
    default:
      RValue_ReportBadOperands("-=", left, right);
      break;
  }
  return left;
}

RValue* RValue_MulAssign(RValue* left, const RValue* right) {
  switch (KindOf(left)) {
    case VALUE_REAL:
      RealMul(left, right);
      break;
    case VALUE_INT32:
      switch (KindOf(right)) {
        case VALUE_STRING:
          String_Repeat(left, right);
          break;
        case VALUE_INT32:
          StoreInt32(left, Mul32(left->v32, right->v32));
          break;
        case VALUE_INT64:
          StoreInt64(left, Mul64(left->v32, right->v64));
          break;
        default: {
          double r = RValue_ToReal(right);
          StoreReal(left, static_cast<double>(left->v32) * r);
          break;
        }
      }
      break;
    case VALUE_INT64:
      switch (KindOf(right)) {
        case VALUE_STRING:
          String_Repeat(left, right);
          break;
        case VALUE_INT32:
        case VALUE_INT64:
          StoreInt64(left, Mul64(left->v64, Wide(right)));
          break;
        default: {
          double r = RValue_ToReal(right);
          StoreReal(left, static_cast<double>(left->v64) * r);
          break;
        }
      }
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      RealMul(left, right);
      break;
    default:
      RValue_ReportBadOperands("*=", left, right);
      break;
  }
  return left;
}

RValue* RValue_DivAssign(RValue* left, const RValue* right) {
  const uint32_t kr = KindOf(right);
  switch (KindOf(left)) {
    case VALUE_REAL:
      RealDiv(left, right);
      break;
    case VALUE_INT32:
      if (kr == VALUE_PTR) {
        RValue_ReportBadOperands("/=", left, right);
      } else if (kr == VALUE_INT32) {
        if (right->v32 == 0)
          Error_Report("divide by zero");
        else
          StoreInt32(left, Div32(left->v32, right->v32));
      } else if (kr == VALUE_INT64) {
        if (right->v64 == 0)
          Error_Report("divide by zero");
        else
          StoreInt64(left, Div64(left->v32, right->v64));
      } else {
        double r = RValue_ToReal(right);
        StoreReal(left, static_cast<double>(left->v32) / r);
      }
      break;
    case VALUE_INT64:
      if (kr == VALUE_PTR) {
        RValue_ReportBadOperands("/=", left, right);
      } else if (IsIntegerKind(kr)) {
        int64_t r = Wide(right);
        if (r == 0)
          Error_Report("divide by zero");
        else
          StoreInt64(left, Div64(left->v64, r));
      } else {
        double r = RValue_ToReal(right);
        StoreReal(left, static_cast<double>(left->v64) / r);
      }
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      RealDiv(left, right);
      break;
    case VALUE_STRING:
      StringToReal(left);
      RealDiv(left, right);
      break;
    default:
      RValue_ReportBadOperands("/=", left, right);
      break;
  }
  return left;
}

RValue* RValue_ModAssign(RValue* left, const RValue* right) {
  const uint32_t kr = KindOf(right);
  switch (KindOf(left)) {
    case VALUE_REAL:
      RealMod(left, right);
      break;
    case VALUE_INT32:
      if (kr == VALUE_PTR) {
        RValue_ReportBadOperands("%=", left, right);
      } else if (kr == VALUE_INT32) {
        if (right->v32 == 0)
          Error_Report("unable to mod by 0");
        else
          StoreInt32(left, Mod32(left->v32, right->v32));
      } else if (kr == VALUE_INT64) {
        if (right->v64 == 0)
          Error_Report("unable to mod by 0");
        else
          StoreInt64(left, Mod64(left->v32, right->v64));
      } else {
        double r = RValue_ToReal(right);
        StoreReal(left, RealRemainder(static_cast<double>(left->v32), r));
      }
      break;
    case VALUE_INT64:
      if (kr == VALUE_PTR) {
        RValue_ReportBadOperands("%=", left, right);
      } else if (IsIntegerKind(kr)) {
        int64_t r = Wide(right);
        if (r == 0)
          Error_Report("unable to mod by 0");
        else
          StoreInt64(left, Mod64(left->v64, r));
      } else {
        double r = RValue_ToReal(right);
        StoreReal(left, RealRemainder(static_cast<double>(left->v64), r));
      }
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      RealMod(left, right);
      break;
    case VALUE_STRING:
      StringToReal(left);
      RealMod(left, right);
      break;
    default:
      RValue_ReportBadOperands("%=", left, right);
      break;
  }
  return left;
}

RValue* RValue_AddAssignInt(RValue* left, int32_t right) {
  switch (KindOf(left)) {
    case VALUE_REAL:
      left->val += right;
      break;
    case VALUE_INT32:
      StoreInt32(left, Add32(left->v32, right));
      break;
    case VALUE_INT64:
      StoreInt64(left, Add64(left->v64, right));
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      left->val += right;
      break;
    case VALUE_STRING:
      Error_Report("unable to add a number to string");
      break;
    default: {
      TempValue r = TempValue::Real(right);
      RValue_ReportBadOperands("+=", left, &r.v);
      break;
    }
  }
  return left;
}

RValue* RValue_AddAssignReal(RValue* left, double right) {
  switch (KindOf(left)) {
    case VALUE_REAL:
      left->val += right;
      break;
    case VALUE_INT32:
      StoreReal(left, static_cast<double>(left->v32) + right);
      break;
    case VALUE_INT64:
      StoreReal(left, static_cast<double>(left->v64) + right);
      break;
    case VALUE_BOOL:
      left->kind = VALUE_REAL;
      left->val += right;
      break;
    case VALUE_STRING:
      Error_Report("unable to add a number to string");
      break;
    default: {
      TempValue r = TempValue::Real(right);
      RValue_ReportBadOperands("+=", left, &r.v);
      break;
    }
  }
  return left;
}

namespace {

RValue* Step(RValue* v, int32_t delta, const char* op) {
  switch (KindOf(v)) {
    case VALUE_REAL:
      v->val += delta;
      break;
    case VALUE_INT32:
      StoreInt32(v, Add32(v->v32, delta));
      break;
    case VALUE_INT64:
      StoreInt64(v, Add64(v->v64, delta));
      break;
    case VALUE_BOOL:
      v->kind = VALUE_REAL;
      v->val += delta;
      break;
    case VALUE_STRING:
      StringToReal(v);
      v->val += delta;
      break;
    default:
      RValue_ReportBadOperands(op, v, v);
      break;
  }
  return v;
}

RValue* PostStep(RValue* result, RValue* v, int32_t delta, const char* op) {
  RValue_CopyConstruct(result, v);
  ResultGuard guard{result};
  Step(v, delta, op);
  guard.armed = false;
  return result;
}

}  // namespace

RValue* RValue_Increment(RValue* v) { return Step(v, 1, "++"); }
RValue* RValue_Decrement(RValue* v) { return Step(v, -1, "--"); }
RValue* RValue_PostIncrement(RValue* result, RValue* v) { return PostStep(result, v, 1, "++"); }
RValue* RValue_PostDecrement(RValue* result, RValue* v) { return PostStep(result, v, -1, "--"); }

// ---------------------------------------------------------------------------
// Thin forms

RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right) {
  return ApplyToCopy(result, left, right, RValue_AddAssign);
}
RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right) {
  TempValue r = TempValue::Int32(right);
  return ApplyToCopy(result, left, &r.v, RValue_AddAssign);
}
RValue* RValue_AddReal(RValue* result, const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return ApplyToCopy(result, left, &r.v, RValue_AddAssign);
}
RValue* RValue_AddFloat(RValue* result, const RValue* left, float right) {
  TempValue r = TempValue::Real(static_cast<double>(right));
  return ApplyToCopy(result, left, &r.v, RValue_AddAssign);
}
RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_AddAssign);
}
RValue* RValue_RealAdd(RValue* result, double left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_AddAssign);
}

RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right) {
  return ApplyToCopy(result, left, right, RValue_SubAssign);
}
RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right) {
  TempValue r = TempValue::Int32(right);
  return ApplyToCopy(result, left, &r.v, RValue_SubAssign);
}
RValue* RValue_SubReal(RValue* result, const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return ApplyToCopy(result, left, &r.v, RValue_SubAssign);
}
RValue* RValue_SubFloat(RValue* result, const RValue* left, float right) {
  TempValue r = TempValue::Real(static_cast<double>(right));
  return ApplyToCopy(result, left, &r.v, RValue_SubAssign);
}
RValue* RValue_IntSub(RValue* result, int32_t left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_SubAssign);
}
RValue* RValue_RealSub(RValue* result, double left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_SubAssign);
}

RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right) {
  return ApplyToCopy(result, left, right, RValue_MulAssign);
}
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right) {
  TempValue r = TempValue::Int32(right);
  return ApplyToCopy(result, left, &r.v, RValue_MulAssign);
}
RValue* RValue_MulReal(RValue* result, const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return ApplyToCopy(result, left, &r.v, RValue_MulAssign);
}
RValue* RValue_IntMul(RValue* result, int32_t left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_MulAssign);
}
RValue* RValue_RealMul(RValue* result, double left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_MulAssign);
}

RValue* RValue_Div(RValue* result, const RValue* left, const RValue* right) {
  return ApplyToCopy(result, left, right, RValue_DivAssign);
}
RValue* RValue_DivReal(RValue* result, const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return ApplyToCopy(result, left, &r.v, RValue_DivAssign);
}
RValue* RValue_RealDiv(RValue* result, double left, const RValue* right) {
  return ApplyToConstant(result, left, right, RValue_DivAssign);
}

RValue* RValue_Mod(RValue* result, const RValue* left, const RValue* right) {
  return ApplyToCopy(result, left, right, RValue_ModAssign);
}
RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t right) {
  TempValue r = TempValue::Int32(right);
  return ApplyToCopy(result, left, &r.v, RValue_ModAssign);
}

// ---------------------------------------------------------------------------
// Comparisons

namespace {

inline int32_t Cmp(const RValue* a, const RValue* b, bool ordering) {
  return RValue_Compare(a, b, g_MathEpsilon, ordering);
}
inline bool IsLess(int32_t r) { return r < 0 && r != COMPARE_UNORDERED; }
inline bool IsLessEqual(int32_t r) { return r < 1 && r != COMPARE_UNORDERED; }

}  // namespace

bool RValue_Equals(const RValue* left, const RValue* right) { return Cmp(left, right, false) == 0; }
bool RValue_EqualsInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, false) == 0;
}
bool RValue_EqualsInt64(const RValue* left, int64_t right) {
  TempValue r = TempValue::Int64(right);
  return Cmp(left, &r.v, false) == 0;
}
bool RValue_EqualsReal(const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, false) == 0;
}
bool RValue_RealEquals(double left, const RValue* right) {
  TempValue l = TempValue::Real(left);
  return Cmp(&l.v, right, false) == 0;
}

bool RValue_NotEquals(const RValue* left, const RValue* right) { return Cmp(left, right, false) != 0; }
bool RValue_NotEqualsInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, false) != 0;
}
bool RValue_NotEqualsInt64(const RValue* left, int64_t right) {
  TempValue r = TempValue::Int64(right);
  return Cmp(left, &r.v, false) != 0;
}
bool RValue_RealNotEquals(double left, const RValue* right) {
  TempValue l = TempValue::Real(left);
  return Cmp(&l.v, right, false) != 0;
}

bool RValue_Less(const RValue* left, const RValue* right) { return IsLess(Cmp(left, right, true)); }
bool RValue_LessInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return IsLess(Cmp(left, &r.v, true));
}
bool RValue_LessInt64(const RValue* left, int64_t right) {
  TempValue r = TempValue::Int64(right);
  return IsLess(Cmp(left, &r.v, true));
}
bool RValue_LessReal(const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return IsLess(Cmp(left, &r.v, true));
}
bool RValue_RealLess(double left, const RValue* right) {
  TempValue l = TempValue::Real(left);
  return IsLess(Cmp(&l.v, right, true));
}

bool RValue_LessEqual(const RValue* left, const RValue* right) { return IsLessEqual(Cmp(left, right, true)); }
bool RValue_LessEqualInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return IsLessEqual(Cmp(left, &r.v, true));
}
bool RValue_LessEqualInt64(const RValue* left, int64_t right) {
  TempValue r = TempValue::Int64(right);
  return IsLessEqual(Cmp(left, &r.v, true));
}
bool RValue_LessEqualReal(const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return IsLessEqual(Cmp(left, &r.v, true));
}

bool RValue_Greater(const RValue* left, const RValue* right) { return Cmp(left, right, true) > 0; }
bool RValue_GreaterInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, true) > 0;
}
bool RValue_GreaterReal(const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, true) > 0;
}
bool RValue_RealGreater(double left, const RValue* right) {
  TempValue l = TempValue::Real(left);
  return Cmp(&l.v, right, true) > 0;
}

bool RValue_GreaterEqual(const RValue* left, const RValue* right) { return Cmp(left, right, true) >= 0; }
bool RValue_GreaterEqualInt(const RValue* left, int32_t right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, true) >= 0;
}
bool RValue_GreaterEqualInt64(const RValue* left, int64_t right) {
  TempValue r = TempValue::Int64(right);
  return Cmp(left, &r.v, true) >= 0;
}
bool RValue_GreaterEqualReal(const RValue* left, double right) {
  TempValue r = TempValue::Real(right);
  return Cmp(left, &r.v, true) >= 0;
}
bool RValue_RealGreaterEqual(double left, const RValue* right) {
  TempValue l = TempValue::Real(left);
  return Cmp(&l.v, right, true) >= 0;
}
