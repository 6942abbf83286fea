// Array builtins: element access (also the internal forms compiled code uses
// for indexed access), creating, copying, resizing, growing and shrinking
// arrays, sorting, comparing and combining them; and the range rule shared
// by every builtin that takes an offset and a length.
#pragma once
#include <cstdint>

#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
struct RefArray;
class CInstance;

// The builtins (registered by the language table; the range family is in
// Function_ArrayRange).
BUILTIN(F_ArrayLength);
BUILTIN(F_ArrayLength2D);
BUILTIN(F_ArrayHeight2D);
BUILTIN(F_ArrayGetInternal);
BUILTIN(F_ArrayGet);
BUILTIN(F_ArraySet);
BUILTIN(F_ArraySetPre);
BUILTIN(F_ArraySetPost);
BUILTIN(F_ArrayGet2D);
BUILTIN(F_ArraySet2D);
BUILTIN(F_ArraySet2DPre);
BUILTIN(F_ArraySet2DPost);
BUILTIN(F_ArrayEquals);
BUILTIN(F_ArrayCreate);
BUILTIN(F_ArrayCopy);
BUILTIN(F_ArrayResize);
BUILTIN(F_ArrayPush);
BUILTIN(F_ArrayPop);
BUILTIN(F_ArrayShift);
BUILTIN(F_ArrayInsert);
BUILTIN(F_ArrayDelete);
BUILTIN(F_ArraySort);
BUILTIN(F_ArrayFirst);
BUILTIN(F_ArrayLast);
BUILTIN(F_ArrayCreateExt);
BUILTIN(F_ArrayConcat);
BUILTIN(F_ArrayUnion);
BUILTIN(F_ArrayIntersection);
BUILTIN(F_ArraySetOwner);

// A walk over part of an array: count elements from start, step +1 or -1.
struct ArrayRange {
  int32_t m_start;
  int32_t m_step;
  int32_t m_count;
};

// The range of an array of the given length selected by the optional
// offset (args[offsetArg]) and length (args[offsetArg + 1]), both read as
// reals. Negative offsets count from the end; a negative length walks
// backwards from the offset. An offset other than 0 outside the array
// gives false, after printing "<name> :: index is not within the array
// bounds." on the debug console when name is not null.
bool Array_GetRange(const char* name, int32_t length, int argc, RValue* args, int offsetArg, ArrayRange* range);
// The range rule alone, for an offset already known to be inside (or for
// callers with bounds of their own): start and count over length items.
void ArrayRange_Select(double offset, double count, int32_t length, ArrayRange* range);

// Sets the length: shrinking releases the dropped elements (left
// undefined); growing past the capacity reallocates to exactly n zeroed
// elements, growing within it exposes the slots as they are. A negative n
// counts as 0; the capacity never shrinks.
void RefArray_Resize(RefArray* array, int32_t n);
// 0 when the two arrays have equal lengths and equal elements (nested
// arrays by this same rule, other values within the math epsilon), else 1.
int32_t RefArray_Compare(RefArray* a, RefArray* b);

// qsort-style comparator of array_sort with a script function: calls the
// function of the innermost running sort with (a, b) and reads the result
// as an int32.
int ArraySort_CompareUser(const void* a, const void* b);

// array_set for compiled code: stores value at index of the array target
// (or of the value it references).
void array_set_direct(RValue* target, int32_t index, const RValue* value);

// A script function called for an element of a walk: through the method
// value's bound self (with the caller's self as other) or with self and
// other. False when an exception is passing up.
bool Array_CallFunction(CInstance* self, CInstance* other, const RValue* function, int argc, RValue* args,
                        RValue* result);
