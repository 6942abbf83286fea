// Numeric builtins (rounding, powers and logarithms, trigonometry in
// radians and degrees, min/max/mean/median, clamp and lerp, distances,
// directions, dot products, the comparison epsilon) and the direct entry
// points compiled game code calls without the builtin table.
#pragma once
#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

// The builtins (registered by the language table).
BUILTIN(F_Abs);
BUILTIN(F_Round);
BUILTIN(F_Floor);
BUILTIN(F_Ceil);
BUILTIN(F_Sign);
BUILTIN(F_Frac);
BUILTIN(F_Sqrt);
BUILTIN(F_Sqr);
BUILTIN(F_Exp);
BUILTIN(F_Ln);
BUILTIN(F_Log2);
BUILTIN(F_Log10);
BUILTIN(F_Sin);
BUILTIN(F_Cos);
BUILTIN(F_Tan);
BUILTIN(F_Arcsin);
BUILTIN(F_Arccos);
BUILTIN(F_Arctan);
BUILTIN(F_Arctan2);
BUILTIN(F_DSin);
BUILTIN(F_DCos);
BUILTIN(F_DTan);
BUILTIN(F_DArcsin);
BUILTIN(F_DArccos);
BUILTIN(F_DArctan);
BUILTIN(F_DArctan2);
BUILTIN(F_DegToRad);
BUILTIN(F_RadToDeg);
BUILTIN(F_Power);
BUILTIN(F_Logn);
BUILTIN(F_Min);
BUILTIN(F_Max);
BUILTIN(F_Mean);
BUILTIN(F_Median);
BUILTIN(F_Clamp);
BUILTIN(F_Lerp);
BUILTIN(F_PointDistance);
BUILTIN(F_PointDirection);
BUILTIN(F_LengthDirX);
BUILTIN(F_LengthDirY);
BUILTIN(F_PointDistance3D);
BUILTIN(F_DotProduct);
BUILTIN(F_DotProductNormalised);
BUILTIN(F_DotProduct3D);
BUILTIN(F_DotProduct3DNormalised);
BUILTIN(F_MathSetEpsilon);
BUILTIN(F_MathGetEpsilon);
BUILTIN(F_AngleDifference);

// Order of two reals for median: 0 when their difference is 0, -1 when it
// is negative, 1 otherwise (NaN included).
int Median_CompareReals(const void* a, const void* b);

// Direct entry points: the arithmetic of their builtins on native values.
double abs_direct(double x);
double sign_direct(double x);
double sin_direct(double x);
double cos_direct(double x);
double degtorad_direct(double x);
double clamp_direct(double value, double low, double high);
// round: nearest, halves to even; infinities and NaN unchanged.
double round_direct(double x);
double floor_direct(double x);
float lengthdir_x_direct(float length, float direction);
float lengthdir_y_direct(float length, float direction);
float point_direction_direct(float x1, float y1, float x2, float y2);
// min and max over argument pointers; the chosen argument is copied into
// result (real 0 for no arguments).
RValue& min_direct(RValue& result, int argc, RValue** args);
RValue& max_direct(RValue& result, int argc, RValue** args);
