// Array builtins over a range of an array: searches, walks with a script
// function, reversing, shuffling and de-duplicating, each in a form that
// builds a new array and (for most) an _ext form that works in place.
#pragma once

struct RValue;
class CInstance;

void F_ArrayContains(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayContainsExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayGetIndex(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayFindIndex(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayAny(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayForeach(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayMap(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayMapExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayFilter(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayFilterExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayCopyWhile(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayReduce(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayReverse(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayReverseExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayShuffle(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayShuffleExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayUnique(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_ArrayUniqueExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
