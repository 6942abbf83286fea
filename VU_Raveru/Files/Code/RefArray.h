// Script arrays: growable RValue vectors with copy on write, held by a
// garbage-collected GCArrayThing.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

class GCArrayThing;

struct RefArray {
  GCArrayThing* m_pThing;
  RValue* m_pItems;
  XevObjectBase* m_pOwner;
  int32_t m_refCount;
  uint32_t m_flags;  // ARRAY_IMMUTABLE, ARRAY_GROW_HALF
  int32_t m_length;
  int32_t m_capacity;
};

constexpr uint32_t ARRAY_IMMUTABLE = 0x1;
constexpr uint32_t ARRAY_GROW_HALF = 0x2;
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN;  // 0x80000000

// Error info of the last failed index operation.
struct ArrayIndexErrorInfo {
  bool m_fOccurred;
  int32_t m_index;
  int32_t m_index2;
  int32_t m_length;
  int32_t m_last;
};
extern ArrayIndexErrorInfo g_ArrayIndexError;

// Container of the write barrier when the interpreter makes arrays while it
// reads locals; null otherwise.
extern XevObjectBase* g_pArrayCreationContainer;
// Container of the last element reference made by RValue_ArrayGet.
extern XevObjectBase* g_pLastElementContainer;

RefArray* RefArray_Create();
RefArray* RefArray_CopyForOwner(RefArray* src, XevObjectBase* owner, int32_t start, int32_t count);
inline int32_t RefArray_GetLength(const RefArray* a) { return a->m_length; }

RValue* RValue_ArrayElementForWrite(RValue* v, int32_t index);
RValue* RValue_ArrayElementForWriteRooted(RValue* v, int32_t index);
RValue* RValue_ArrayElementPtr(RValue* v, int32_t index);
RValue* RValue_ArrayElementOrNull(RValue* v, int32_t index);
bool RValue_ArrayGet(RValue* result, RValue* source, XevObjectBase* self, int32_t index, bool write, bool grow);
void RValue_ArraySet(RValue* variable, const RValue* source, XevObjectBase* self, int32_t index);
void RValue_ArrayStore(RValue* array, const RValue* source, XevObjectBase* self, int32_t index);

// Makes v a new array of count reals (empty when count is 0).
void RValue_MakeArray(RValue* v, int32_t length);

inline RValue* RValue_At(RValue* values, int index) { return values + index; }
