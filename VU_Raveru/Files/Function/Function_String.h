// String builtins over UTF-8 text: measuring, characters and bytes,
// searching and counting, replacing, inserting, deleting and copying, case
// mapping, character filters and trimming. Positions that scripts see are
// 1-based and count characters; comparisons are byte-wise.
#pragma once
#include <cstdint>
#include <string>

#include "VU_Raveru/Files/Function/Function_Table.h"

struct RValue;
class CInstance;

BUILTIN(F_StringLength);
BUILTIN(F_StringByteLength);
BUILTIN(F_StringCharAt);
BUILTIN(F_StringOrdAt);
BUILTIN(F_StringByteAt);
BUILTIN(F_StringSetByteAt);
BUILTIN(F_Ord);
BUILTIN(F_Chr);
BUILTIN(F_AnsiChar);
BUILTIN(F_StringCopy);
BUILTIN(F_StringDelete);
BUILTIN(F_StringInsert);
BUILTIN(F_StringPos);
BUILTIN(F_StringPosExt);
BUILTIN(F_StringLastPos);
BUILTIN(F_StringLastPosExt);
BUILTIN(F_StringCount);
BUILTIN(F_StringReplace);
BUILTIN(F_StringReplaceAll);
BUILTIN(F_StringStartsWith);
BUILTIN(F_StringEndsWith);
BUILTIN(F_StringUpper);
BUILTIN(F_StringLower);
BUILTIN(F_StringLetters);
BUILTIN(F_StringDigits);
BUILTIN(F_StringLettersDigits);
BUILTIN(F_StringRepeat);
BUILTIN(F_StringTrim);
BUILTIN(F_StringTrimStart);
BUILTIN(F_StringTrimEnd);

// The start of the character after the one at p; never past the NUL.
const char* String_NextChar(const char* p);
// Skips n characters of text (stopping at the NUL).
const char* String_SkipChars(const char* text, int64_t n);
// text with pattern replaced, the first occurrence only or every one (left
// to right, not overlapping); an empty pattern gives the text unchanged.
std::string String_Replace(const char* text, const char* pattern, const char* replacement, bool all);
