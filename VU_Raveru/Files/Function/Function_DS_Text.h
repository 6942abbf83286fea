// The text form of every data structure: upper-case hexadecimal of a
// little-endian byte stream holding a versioned record of the structure and
// its values (the value stream), plus the compact form that maps also read.
// The record writers are the WriteText and ReadText members of the
// structure classes.
#pragma once
#include <cstdint>

struct RValue;
class ByteStream;

// How the values of a record are read: by the rules of its version (the
// last digit of the version number), or in the legacy {kind, real, text}
// form.
enum DsReadMode : int32_t {
  DSREAD_LEGACY = 0,
  DSREAD_FIRST = 1,
  DSREAD_SECOND = 2,
  DSREAD_THIRD = 3,
};

// Record versions: a kind's three versions follow its base (stack 100,
// queue 200, list 300, map 400, priority queue 500, grid 600); writers
// write the third.
constexpr int32_t DSTEXT_STACK = 100;
constexpr int32_t DSTEXT_QUEUE = 200;
constexpr int32_t DSTEXT_LIST = 300;
constexpr int32_t DSTEXT_MAP = 400;
constexpr int32_t DSTEXT_PRIORITY = 500;
constexpr int32_t DSTEXT_GRID = 600;

// Appends one value in the current encoding: an int32 kind (marks left
// out), then its payload; arrays nest (an array met again inside itself
// writes as empty).
void DsStream_WriteValue(ByteStream* stream, const RValue* value);
// Releases value and reads one value into it by the rules of mode. Data
// that ends early reads as zeros; counts are bounded by the data left.
void DsStream_ReadValue(RValue* value, ByteStream* stream, int32_t mode);

// Compact map text: decodes the hexadecimal pairs up to the next ':', ','
// or the end into a new text (engine allocator, the caller frees it) and
// moves the cursor to that terminator.
char* DsHex_DecodeString(const char** cursor);

// A count read from the stream, bounded so that each of its items can
// take at least itemBytes of the data left (0 for negative counts).
int32_t DsStream_BoundCount(int64_t count, const ByteStream* stream, int32_t itemBytes);
