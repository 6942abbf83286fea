#include "VU_Raveru/Files/Function/Function_Math.h"

#include <cmath>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Function/Function_Table.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.1415927f;
constexpr int kMaxFixedArgs = 6;

inline void SetReal(RValue* result, double d) { RValue_AssignReal(result, d); }

// --- shared arithmetic ---

double RoundHalfEven(double x) {
  if (std::isinf(x) || std::isnan(x)) return x;
  double r = std::nearbyint(x);
  if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return 0.0;
  return static_cast<double>(static_cast<int64_t>(r));
}

double Sign(double x) {
  if (x > 0) return 1.0;
  if (x == 0) return 0.0;
  return -1.0;
}

double Clamp(double value, double low, double high) {
  double m = low > value ? low : value;
  return high < m ? high : m;
}

// x when its fractional part (toward zero) is at least 0.0001 in size,
// else its integer part.
float SnapNearInteger(float r) {
  float whole;
  float fraction = std::modf(r, &whole);
  return std::fabs(fraction) < 0.0001f ? whole : r;
}

float LengthDirX(float length, float direction) {
  float r = length * std::cos(direction * kPiF / 180.0f);
  return SnapNearInteger(r);
}

float LengthDirY(float length, float direction) {
  float r = -(length * std::sin(direction * kPiF / 180.0f));
  return SnapNearInteger(r);
}

float PointDirection(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  if (dx == 0.0f) {
    if (dy > 0.0f) return 270.0f;
    if (dy < 0.0f) return 90.0f;
    return 0.0f;
  }
  float a = std::atan2(dy, dx) * 180.0f / kPiF;
  return a <= 0.0f ? -a : 360.0f - a;
}

// Whether x lies in [-1 - epsilon, 1 + epsilon]; x clamped to [-1, 1].
bool UnitArgument(double x, double* clamped) {
  if (!(x >= -1.0 - g_MathEpsilon && x <= 1.0 + g_MathEpsilon)) return false;
  *clamped = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
  return true;
}

// Index of the chosen argument of min (wantSmaller) or max; every argument
// is read as a real in turn.
template <typename Read>
int ChooseExtreme(int argc, bool wantSmaller, Read read) {
  int chosen = 0;
  double best = read(0);
  for (int i = 1; i < argc; ++i) {
    double d = read(i);
    if (wantSmaller ? d < best : d > best) {
      best = d;
      chosen = i;
    }
  }
  return chosen;
}

void MinMax(RValue* result, int argc, RValue* args, bool wantSmaller) {
  if (argc <= 0) {
    SetReal(result, 0.0);
    return;
  }
  RValue_Assign(result, &args[0]);
  int chosen = ChooseExtreme(argc, wantSmaller, [args](int i) { return BuiltinArg_GetReal(args, i); });
  if (chosen != 0) RValue_Assign(result, &args[chosen]);
}

}  // namespace

// --- builtins ---

#define MATH_UNARY(name, expression)                            \
  BUILTIN(name) {                                               \
    FixedArgs<kMaxFixedArgs> fixed;                             \
    double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0); \
    SetReal(result, (expression));                              \
  }

#define MATH_BINARY(name, expression)     \
  BUILTIN(name) {                         \
    FixedArgs<kMaxFixedArgs> fixed;       \
    RValue* a = fixed.Get(args, argc, 2); \
    double x = BuiltinArg_GetReal(a, 0);  \
    double y = BuiltinArg_GetReal(a, 1);  \
    SetReal(result, (expression));        \
  }

MATH_UNARY(F_Abs, std::fabs(x))
MATH_UNARY(F_Round, RoundHalfEven(x))
MATH_UNARY(F_Floor, std::floor(x))
MATH_UNARY(F_Ceil, std::ceil(x))
MATH_UNARY(F_Sign, Sign(x))
MATH_UNARY(F_Frac, x - std::trunc(x))
MATH_UNARY(F_Sqr, x * x)
MATH_UNARY(F_Exp, std::exp(x))
MATH_UNARY(F_Ln, std::log(x))
MATH_UNARY(F_Log2, std::log(x) / std::log(2.0))
MATH_UNARY(F_Log10, std::log10(x))
MATH_UNARY(F_Sin, std::sin(x))
MATH_UNARY(F_Cos, std::cos(x))
MATH_UNARY(F_Tan, std::tan(x))
MATH_UNARY(F_Arctan, std::atan(x))
MATH_UNARY(F_DSin, std::sin(x * kPi / 180.0))
MATH_UNARY(F_DCos, std::cos(x * kPi / 180.0))
MATH_UNARY(F_DTan, std::tan(x * kPi / 180.0))
MATH_UNARY(F_DArctan, std::atan(x) * 180.0 / kPi)
MATH_UNARY(F_DegToRad, x * kPi / 180.0)
MATH_UNARY(F_RadToDeg, x * 180.0 / kPi)
// y first for the arctangents; the base first for logn.
MATH_BINARY(F_Arctan2, std::atan2(x, y))
MATH_BINARY(F_DArctan2, std::atan2(x, y) * 180.0 / kPi)
MATH_BINARY(F_Power, std::pow(x, y))
MATH_BINARY(F_Logn, std::log(y) / std::log(x))

#undef MATH_UNARY
#undef MATH_BINARY

BUILTIN(F_Sqrt) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0);
  if (std::isnan(x)) {
    Error_Report("Cannot apply sqrt to NaN");
    return;
  }
  if (x < -g_MathEpsilon) {
    Error_Report("Cannot apply sqrt to negative number.");
    return;
  }
  SetReal(result, std::sqrt(x < 0.0 ? 0.0 : x));
}

BUILTIN(F_Arcsin) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = static_cast<double>(BuiltinArg_GetFloat(fixed.Get(args, argc, 1), 0));
  if (!UnitArgument(x, &x)) {
    Error_Report("Error in function arcsin().");
    return;
  }
  SetReal(result, std::asin(x));
}

BUILTIN(F_Arccos) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0);
  if (!UnitArgument(x, &x)) {
    Error_Report("Error in function arccos().");
    return;
  }
  SetReal(result, std::acos(x));
}

BUILTIN(F_DArcsin) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0);
  if (!UnitArgument(x, &x)) {
    Error_Report("Error in function arcsin().");
    return;
  }
  SetReal(result, std::asin(x) * 180.0 / kPi);
}

BUILTIN(F_DArccos) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0);
  if (!UnitArgument(x, &x)) {
    Error_Report("Error in function arccos().");
    return;
  }
  SetReal(result, std::acos(x) * 180.0 / kPi);
}

BUILTIN(F_Min) { MinMax(result, argc, args, true); }
BUILTIN(F_Max) { MinMax(result, argc, args, false); }

BUILTIN(F_Mean) {
  if (argc <= 0) {
    SetReal(result, 0.0);
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < argc; ++i) sum += BuiltinArg_GetReal(args, i);
  SetReal(result, sum / argc);
}

BUILTIN(F_Median) {
  if (argc < 1) {
    SetReal(result, 0.0);
    return;
  }
  std::vector<double> values(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) values[i] = BuiltinArg_GetReal(args, i);
  // Stable insertion sort: safe whatever the comparison says of NaNs.
  for (size_t i = 1; i < values.size(); ++i) {
    double v = values[i];
    size_t j = i;
    while (j > 0 && Median_CompareReals(&v, &values[j - 1]) < 0) {
      values[j] = values[j - 1];
      --j;
    }
    values[j] = v;
  }
  SetReal(result, values[static_cast<size_t>(argc / 2)]);
}

BUILTIN(F_Clamp) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue* a = fixed.Get(args, argc, 3);
  double value = BuiltinArg_GetReal(a, 0);
  double low = BuiltinArg_GetReal(a, 1);
  double high = BuiltinArg_GetReal(a, 2);
  SetReal(result, Clamp(value, low, high));
}

BUILTIN(F_Lerp) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue* a = fixed.Get(args, argc, 3);
  double from = BuiltinArg_GetReal(a, 0);
  double to = BuiltinArg_GetReal(a, 1);
  double t = BuiltinArg_GetReal(a, 2);
  SetReal(result, t * (to - from) + from);
}

// Reads `count` single-precision arguments.
struct FloatArgs {
  float f[kMaxFixedArgs];
  FloatArgs(RValue* args, int argc, int count) {
    FixedArgs<kMaxFixedArgs> fixed;
    RValue* a = fixed.Get(args, argc, count);
    for (int i = 0; i < count; ++i) f[i] = BuiltinArg_GetFloat(a, i);
  }
};

BUILTIN(F_PointDistance) {
  FloatArgs a(args, argc, 4);
  float dx = a.f[2] - a.f[0];
  float dy = a.f[3] - a.f[1];
  SetReal(result, std::sqrt(dx * dx + dy * dy));
}

BUILTIN(F_PointDistance3D) {
  FloatArgs a(args, argc, 6);
  float dx = a.f[3] - a.f[0];
  float dy = a.f[4] - a.f[1];
  float dz = a.f[5] - a.f[2];
  SetReal(result, std::sqrt(dx * dx + dy * dy + dz * dz));
}

BUILTIN(F_PointDirection) {
  FloatArgs a(args, argc, 4);
  SetReal(result, PointDirection(a.f[0], a.f[1], a.f[2], a.f[3]));
}

BUILTIN(F_LengthDirX) {
  FloatArgs a(args, argc, 2);
  SetReal(result, LengthDirX(a.f[0], a.f[1]));
}

BUILTIN(F_LengthDirY) {
  FloatArgs a(args, argc, 2);
  SetReal(result, LengthDirY(a.f[0], a.f[1]));
}

BUILTIN(F_DotProduct) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue* a = fixed.Get(args, argc, 4);
  double x1 = BuiltinArg_GetReal(a, 0), y1 = BuiltinArg_GetReal(a, 1);
  double x2 = BuiltinArg_GetReal(a, 2), y2 = BuiltinArg_GetReal(a, 3);
  SetReal(result, x1 * x2 + y1 * y2);
}

BUILTIN(F_DotProduct3D) {
  FixedArgs<kMaxFixedArgs> fixed;
  RValue* a = fixed.Get(args, argc, 6);
  double x1 = BuiltinArg_GetReal(a, 0), y1 = BuiltinArg_GetReal(a, 1), z1 = BuiltinArg_GetReal(a, 2);
  double x2 = BuiltinArg_GetReal(a, 3), y2 = BuiltinArg_GetReal(a, 4), z2 = BuiltinArg_GetReal(a, 5);
  SetReal(result, (x1 * x2 + y1 * y2) + z1 * z2);
}

BUILTIN(F_DotProductNormalised) {
  FloatArgs a(args, argc, 4);
  float x1 = a.f[0], y1 = a.f[1], x2 = a.f[2], y2 = a.f[3];
  float dot = x1 * x2 + y1 * y2;
  float length1 = std::sqrt(x1 * x1 + y1 * y1);
  float length2 = std::sqrt(x2 * x2 + y2 * y2);
  SetReal(result, dot / (length2 * length1));
}

BUILTIN(F_DotProduct3DNormalised) {
  FloatArgs a(args, argc, 6);
  float x1 = a.f[0], y1 = a.f[1], z1 = a.f[2], x2 = a.f[3], y2 = a.f[4], z2 = a.f[5];
  float dot = (x1 * x2 + y1 * y2) + z1 * z2;
  float length1 = std::sqrt(x1 * x1 + y1 * y1 + z1 * z1);
  float length2 = std::sqrt(x2 * x2 + y2 * y2 + z2 * z2);
  SetReal(result, dot / (length2 * length1));
}

BUILTIN(F_AngleDifference) {
  FloatArgs a(args, argc, 2);
  float d = std::fmod(a.f[0] - a.f[1], 360.0f);
  d = std::fmod(d + 540.0f, 360.0f);
  SetReal(result, d - 180.0f);
}

BUILTIN(F_MathGetEpsilon) { SetReal(result, g_MathEpsilon); }

BUILTIN(F_MathSetEpsilon) {
  FixedArgs<kMaxFixedArgs> fixed;
  double x = BuiltinArg_GetReal(fixed.Get(args, argc, 1), 0);
  if (!(x >= 0.0 && x < 1.0)) return;
  g_MathEpsilon = x == 0.0 ? 1e-11 : x;
}

namespace {

// Rows that name min and max for the direct paths' argument errors.
const BuiltinFunctionEntry kMinRow = {"min", F_Min, -1};
const BuiltinFunctionEntry kMaxRow = {"max", F_Max, -1};

// Argument i of an argument-pointer list as a real.
double ReadPointerArg(RValue** args, int i) {
  RValue* v = args[i];
  switch (RValue_Kind(v)) {
    case VALUE_REAL:
    case VALUE_BOOL:
      return v->val;
    case VALUE_INT32:
      return static_cast<double>(v->v32);
    case VALUE_INT64:
      return static_cast<double>(v->v64);
    default: {
      // The reader numbers the argument from its place in the array.
      std::vector<RValue> flat(static_cast<size_t>(i) + 1);
      flat[i] = *v;
      return BuiltinArg_GetReal(flat.data(), i);
    }
  }
}

RValue& MinMaxDirect(RValue& result, int argc, RValue** args, bool wantSmaller) {
  if (argc <= 0) {
    RValue_AssignReal(&result, 0.0);
    return result;
  }
  CurrentBuiltinScope current(wantSmaller ? &kMinRow : &kMaxRow);
  RValue_Assign(&result, args[0]);
  int chosen = ChooseExtreme(argc, wantSmaller, [args](int i) { return ReadPointerArg(args, i); });
  if (chosen != 0) RValue_Assign(&result, args[chosen]);
  return result;
}

}  // namespace

int Median_CompareReals(const void* a, const void* b) {
  double d = *static_cast<const double*>(a) - *static_cast<const double*>(b);
  if (d == 0.0) return 0;
  if (d < 0.0) return -1;
  return 1;
}

double abs_direct(double x) { return std::fabs(x); }
double sign_direct(double x) { return Sign(x); }
double sin_direct(double x) { return std::sin(x); }
double cos_direct(double x) { return std::cos(x); }
double degtorad_direct(double x) { return x * kPi / 180.0; }
double clamp_direct(double value, double low, double high) { return Clamp(value, low, high); }
double round_direct(double x) { return RoundHalfEven(x); }
double floor_direct(double x) { return std::floor(x); }
float lengthdir_x_direct(float length, float direction) { return LengthDirX(length, direction); }
float lengthdir_y_direct(float length, float direction) { return LengthDirY(length, direction); }
float point_direction_direct(float x1, float y1, float x2, float y2) { return PointDirection(x1, y1, x2, y2); }
RValue& min_direct(RValue& result, int argc, RValue** args) { return MinMaxDirect(result, argc, args, true); }
RValue& max_direct(RValue& result, int argc, RValue** args) { return MinMaxDirect(result, argc, args, false); }
