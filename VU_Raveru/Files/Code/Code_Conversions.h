// Conversions between kinds, kind and ref-type names, hashing, and the
// text, buffer and debugger forms of values.
#pragma once
#include <cstddef>
#include <cstdint>
#include "VU_Raveru/Files/Code/RValue.h"

class IBuffer;

// Strict number parsing (the options chunk can switch it off).
extern bool g_fStrictNumberParsing;

void* RValue_ToPtr(const RValue* v);
bool String_ToBool(const char* text, bool* out);
bool String_ToReal(const char* text, double* out);
bool String_ToInt64(const char* text, int64_t* out);
bool String_ToInt32(const char* text, int32_t* out);

// Text conversions of comparisons and debugger input: failed is set when
// the text does not convert, and with report set the failure is reported.
double String_ToRealChecked(const char* text, bool report, bool* failed);
int64_t String_ToInt64Checked(const char* text, bool report, bool* failed);
bool String_ToBoolChecked(const char* text, bool report, bool* failed);

const char* RValue_KindName(const RValue* v);
// Ref type codes: the top byte groups them (0x01 assets, whose low 24 bits
// are the asset kind; 0x02 data structures; 0x04 run-time instances; 0x08
// run-time resources).
constexpr uint32_t REFTYPE_INSTANCE = 0x4000001;
constexpr uint32_t REFTYPE_PARTICLE_SYSTEM_INSTANCE = 0x4000004;
constexpr uint32_t REFTYPE_ASSET_BASE = 0x1000000;
const char* RefType_GetName(uint32_t type);
int64_t RefType_FindByName(const char* name);
int64_t RValue_Hash(const RValue* v);
int32_t RValue_Hash32(const RValue* v);

struct TextBuilder {
  char* m_pData = nullptr;
  size_t m_capacity = 0;
  size_t m_length = 0;
};
char* TextBuilder_Reserve(TextBuilder* tb, size_t bytes);
void TextBuilder_Free(TextBuilder* tb);
void TextBuilder_Append(TextBuilder* tb, const char* text);
void TextBuilder_AppendValue(TextBuilder* tb, const RValue* v);

// Appends a value's text one container level deeper (strings quoted).
void TextBuilder_AppendValueNested(TextBuilder* tb, const RValue* v);
// Whether a container's text is being written further out.
bool TextForm_InProgress(const void* container);

void RValue_AppendText(char*& cursor, char*& buffer, size_t& capacity, const RValue* v);
// The value's text as a new engine string (caller frees with MemFree).
char* RValue_ToText(const RValue* v);

void RValue_WriteToBuffer(const RValue* v, IBuffer* buffer);
// Reads one value of the buffer form. Arrays nested deeper than
// VALUE_BUFFER_MAX_DEPTH are refused: the read stops there, the value is
// undefined and the result false (with a debug console line). A pointer
// reads as null (an address from outside is never used), a number that
// names no kind as undefined.
bool RValue_ReadFromBuffer(RValue* v, IBuffer* buffer);
// Reads one value of the buffer form and keeps nothing; false when it
// cannot be read whole: a kind number that names no kind, an array length
// below 0 or beyond the bytes left, arrays nested deeper than
// VALUE_BUFFER_MAX_DEPTH, or data past the end.
constexpr int32_t VALUE_BUFFER_MAX_DEPTH = 1024;
bool RValue_SkipInBuffer(IBuffer* buffer);
void DebugBuffer_WriteValue(const RValue* v, IBuffer* buffer);
