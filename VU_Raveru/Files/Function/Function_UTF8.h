// UTF-8 text routines: step through NUL-terminated UTF-8 text a character
// at a time, write characters, count, compare and search. Nothing is
// validated: a character's length comes from its lead byte alone and the
// terminating NUL reads as a character of code 0.
#pragma once
#include <cstdint>

// Decodes the character at the cursor and moves the cursor past it. A NUL
// met inside a character ends it there (its missing bytes read as 0) and
// the cursor stops on the NUL.
uint32_t Utf8_NextChar(const char** cursor);
inline uint32_t Utf8_NextChar(char** cursor) { return Utf8_NextChar(const_cast<const char**>(cursor)); }
// Decodes the character at text.
uint32_t Utf8_CharAt(const char* text);
// Writes the encoding of a code point (no terminator) and moves the cursor
// past it.
void Utf8_PutChar(char** cursor, uint32_t codePoint);
// Writes the encoding of a code point (no terminator); returns its length,
// 1 to 4.
int32_t Utf8_Encode(char* buffer, uint32_t codePoint);
// Number of characters before the NUL: bytes that are not continuation
// bytes (10xxxxxx).
int32_t Utf8_Length(const char* text);
// Whether the character at text is whitespace (ASCII 9..13 and space, and
// the Unicode space separators, line breaks and BOM).
bool Utf8_IsWhitespace(const char* text);
// Case-insensitive comparison: at the first character whose lowered code
// points differ, or at the end of a, a's code point minus b's.
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// Compares at most n characters (at least one): a's code point minus b's
// at the first difference or at the n-th character; 0 when both end first.
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// The last character of text equal to c1 or c2 (each a signed byte), the
// terminating NUL included; null when there is none.
const char* Utf8_FindLastOf(const char* text, char c1, char c2);
