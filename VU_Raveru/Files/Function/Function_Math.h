// Numeric builtins (rounding, powers and logarithms, trigonometry in
// radians and degrees, min/max/mean/median, clamp and lerp, distances,
// directions, dot products, the comparison epsilon) and the direct entry
// points compiled game code calls without the builtin table.
#pragma once

struct RValue;
class CInstance;

// The builtins (registered by the language table).
void F_Abs(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Round(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Floor(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Ceil(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Sign(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Frac(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Sqrt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Sqr(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Exp(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Ln(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Log2(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Log10(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Sin(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Cos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Tan(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Arcsin(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Arccos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Arctan(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Arctan2(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DSin(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DCos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DTan(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DArcsin(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DArccos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DArctan(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DArctan2(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DegToRad(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_RadToDeg(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Power(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Logn(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Min(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Max(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Mean(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Median(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Clamp(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Lerp(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PointDistance(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PointDirection(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_LengthDirX(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_LengthDirY(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_PointDistance3D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DotProduct(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DotProductNormalised(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DotProduct3D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_DotProduct3DNormalised(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MathSetEpsilon(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_MathGetEpsilon(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_AngleDifference(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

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
