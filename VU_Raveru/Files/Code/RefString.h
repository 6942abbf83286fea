// Reference-counted string records shared by string values.
#pragma once
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

struct RefString {
  const char* m_pText;  // NUL-terminated UTF-8, or null
  int32_t m_refCount;
  int32_t m_size;  // byte length without the NUL; bit 31: static text

  static constexpr int32_t STATIC_BIT = INT32_MIN;
  int32_t Length() const { return m_size & 0x7fffffff; }
  bool IsStatic() const { return (m_size & STATIC_BIT) != 0; }
};
static_assert(sizeof(RefString) == 16, "string record is 16 bytes");

inline void RefString_AddRefInline(RefString* s) { ++s->m_refCount; }

RefString* RValue_SetStringConstant(RValue* v, const char* literal);
void RValue_SetString(RValue* v, const char* text);
// As RValue_SetString with a known byte length (the text need not be
// NUL-terminated).
void RValue_SetStringN(RValue* v, const char* text, int32_t length);
void RefString_Create(RValue* v, const char* text);
void RValue_SetStringRecordCopy(RValue* v, const RefString* record);
char* String_Duplicate(const char* text);
void RefString_Release(RefString* s);
void RefString_DeletingDestructor(RefString* s, uint32_t flags);
const char* RValue_GetString(const RValue* v);
const char* RValue_GetStringOrEmpty(const RValue* v);
void String_Concat(RValue* left, const RValue* right);
void String_Repeat(RValue* left, const RValue* right);
void Function_ToString(RValue* result, XevObjectBase* function);
const char* String_Empty();

// Text of a function object's name, or null (set by the call layer).
const char* Function_GetName(XevObjectBase* function);
