// Numeric builtins (rounding, powers and logarithms, trigonometry in
// radians and degrees, min/max/mean/median, clamp and lerp, distances,
// directions, dot products, the comparison epsilon) and the direct entry
// points compiled game code calls without the builtin table.
#pragma once

struct RValue;

// Registers the math builtins.
void Math_AddBuiltins();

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
