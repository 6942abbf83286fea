// String builtins over UTF-8 text: measuring, characters and bytes,
// searching and counting, replacing, inserting, deleting and copying, case
// mapping, character filters and trimming. Positions that scripts see are
// 1-based and count characters; comparisons are byte-wise.
#pragma once
#include <cstdint>
#include <string>

struct RValue;
class CInstance;

void F_StringLength(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringByteLength(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringCharAt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringOrdAt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringByteAt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringSetByteAt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Ord(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Chr(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_AnsiChar(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringCopy(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringDelete(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringInsert(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringPos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringPosExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringLastPos(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringLastPosExt(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringCount(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringReplace(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringReplaceAll(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringStartsWith(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringEndsWith(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringUpper(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringLower(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringLetters(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringDigits(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringLettersDigits(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringRepeat(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringTrim(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringTrimStart(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_StringTrimEnd(RValue* result, CInstance* self, CInstance* other, int argc, RValue* args);

// The start of the character after the one at p; never past the NUL.
const char* String_NextChar(const char* p);
// Skips n characters of text (stopping at the NUL).
const char* String_SkipChars(const char* text, int64_t n);
// text with pattern replaced, the first occurrence only or every one (left
// to right, not overlapping); an empty pattern gives the text unchanged.
std::string String_Replace(const char* text, const char* pattern, const char* replacement, bool all);
