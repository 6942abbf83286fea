// Arithmetic operators, increments and comparisons on script values.
//
// In-place operations change and return the left value. Thin forms build
// their result in raw (unconstructed) memory: value op value copies the
// left value and applies the right one; value op constant turns the
// constant into a temporary (int -> int32, int64 -> int64, double and
// float -> real); constant op value starts from the constant as a real.
#pragma once
#include <cstdint>

struct RValue;

// The comparison epsilon (math_set_epsilon); 1e-05 at start.
extern double g_MathEpsilon;

// Reports an operator applied to kinds it does not take.
void RValue_ReportBadOperands(const char* op, const RValue* left, const RValue* right);

// --- in-place ---
RValue* RValue_AddAssign(RValue* left, const RValue* right);
RValue* RValue_SubAssign(RValue* left, const RValue* right);
RValue* RValue_MulAssign(RValue* left, const RValue* right);
RValue* RValue_DivAssign(RValue* left, const RValue* right);
RValue* RValue_ModAssign(RValue* left, const RValue* right);
RValue* RValue_AddAssignInt(RValue* left, int32_t right);
RValue* RValue_AddAssignReal(RValue* left, double right);
RValue* RValue_Increment(RValue* v);
RValue* RValue_Decrement(RValue* v);
// result (raw memory) receives a copy of the old value.
RValue* RValue_PostIncrement(RValue* result, RValue* v);
RValue* RValue_PostDecrement(RValue* result, RValue* v);

// --- thin forms ---
RValue* RValue_Add(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_AddInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_AddReal(RValue* result, const RValue* left, double right);
RValue* RValue_AddFloat(RValue* result, const RValue* left, float right);
RValue* RValue_IntAdd(RValue* result, int32_t left, const RValue* right);
RValue* RValue_RealAdd(RValue* result, double left, const RValue* right);

RValue* RValue_Sub(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_SubInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_SubReal(RValue* result, const RValue* left, double right);
RValue* RValue_SubFloat(RValue* result, const RValue* left, float right);
RValue* RValue_IntSub(RValue* result, int32_t left, const RValue* right);
RValue* RValue_RealSub(RValue* result, double left, const RValue* right);

RValue* RValue_Mul(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_MulInt(RValue* result, const RValue* left, int32_t right);
RValue* RValue_MulReal(RValue* result, const RValue* left, double right);
RValue* RValue_IntMul(RValue* result, int32_t left, const RValue* right);
RValue* RValue_RealMul(RValue* result, double left, const RValue* right);

RValue* RValue_Div(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_DivReal(RValue* result, const RValue* left, double right);
RValue* RValue_RealDiv(RValue* result, double left, const RValue* right);

RValue* RValue_Mod(RValue* result, const RValue* left, const RValue* right);
RValue* RValue_ModInt(RValue* result, const RValue* left, int32_t right);

// --- comparisons (int constants compare as reals, int64 as int64) ---
bool RValue_Equals(const RValue* left, const RValue* right);
bool RValue_EqualsInt(const RValue* left, int32_t right);
bool RValue_EqualsInt64(const RValue* left, int64_t right);
bool RValue_EqualsReal(const RValue* left, double right);
bool RValue_RealEquals(double left, const RValue* right);

bool RValue_NotEquals(const RValue* left, const RValue* right);
bool RValue_NotEqualsInt(const RValue* left, int32_t right);
bool RValue_NotEqualsInt64(const RValue* left, int64_t right);
bool RValue_RealNotEquals(double left, const RValue* right);

bool RValue_Less(const RValue* left, const RValue* right);
bool RValue_LessInt(const RValue* left, int32_t right);
bool RValue_LessInt64(const RValue* left, int64_t right);
bool RValue_LessReal(const RValue* left, double right);
bool RValue_RealLess(double left, const RValue* right);

bool RValue_LessEqual(const RValue* left, const RValue* right);
bool RValue_LessEqualInt(const RValue* left, int32_t right);
bool RValue_LessEqualInt64(const RValue* left, int64_t right);
bool RValue_LessEqualReal(const RValue* left, double right);

bool RValue_Greater(const RValue* left, const RValue* right);
bool RValue_GreaterInt(const RValue* left, int32_t right);
bool RValue_GreaterReal(const RValue* left, double right);
bool RValue_RealGreater(double left, const RValue* right);

bool RValue_GreaterEqual(const RValue* left, const RValue* right);
bool RValue_GreaterEqualInt(const RValue* left, int32_t right);
bool RValue_GreaterEqualInt64(const RValue* left, int64_t right);
bool RValue_GreaterEqualReal(const RValue* left, double right);
bool RValue_RealGreaterEqual(double left, const RValue* right);
