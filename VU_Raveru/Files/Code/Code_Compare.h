// Three-way comparison of two script values: the language's rules for
// equality and order.
#pragma once
#include <cstdint>

struct RValue;

constexpr int32_t COMPARE_UNORDERED = -2;

// -1 (a before b), 0 (equal), 1 (a after b, or merely different), or -2
// when the two cannot be compared. Numbers are equal when they differ by
// no more than epsilon. ordering is set for <, <=, > and >= and clear for
// equality tests.
int32_t RValue_Compare(const RValue* a, const RValue* b, double epsilon, bool ordering);

// qsort comparators of array_sort over 16-byte values, with the math
// epsilon: ascending keeps -2 (read as "before"), descending negates it.
int ArraySort_CompareAscending(const void* a, const void* b);
int ArraySort_CompareDescending(const void* a, const void* b);
