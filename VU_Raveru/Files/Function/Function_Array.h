// Array builtins: element access (also the internal forms compiled code uses
// for indexed access), creating, copying, resizing, growing and shrinking
// arrays, sorting, comparing and combining them; and the range rule shared
// by every builtin that takes an offset and a length.
#pragma once
#include <cstdint>

struct RValue;
struct RefArray;
class CInstance;

// The builtins (registered by the language table; the range family is in
// Function_ArrayRange).
void F_ArrayLength(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayLength2D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayHeight2D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayGetInternal(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayGet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySet(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySetPre(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySetPost(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayGet2D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySet2D(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySet2DPre(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySet2DPost(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayEquals(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayCreate(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayCopy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayResize(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayPush(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayPop(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayShift(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayInsert(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayDelete(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySort(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayFirst(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayLast(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayCreateExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayConcat(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayUnion(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayIntersection(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArraySetOwner(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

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
