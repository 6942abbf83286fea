#include "VU_Raveru/Files/Function/Function_UTF8.h"

#include <cstring>
#include <cwctype>

namespace {

// Length of a character from its lead byte.
inline int32_t LeadLength(uint32_t b) {
  if (b < 0x80) return 1;
  if ((b & 0xF8) == 0xF0) return 4;
  if (b & 0x20) return 3;
  return 2;
}

// Decodes the character at p; *used receives the bytes it takes. A NUL
// inside the character is never passed: the bytes from it on read as 0.
inline uint32_t Decode(const unsigned char* p, int32_t* used) {
  uint32_t b = p[0];
  int32_t length = LeadLength(b);
  uint32_t tail[3] = {0, 0, 0};
  int32_t taken = 1;
  for (int32_t i = 1; i < length; ++i) {
    if (p[i] == 0) break;
    tail[i - 1] = p[i];
    taken = i + 1;
  }
  *used = taken;
  switch (length) {
    case 1:
      return b;
    case 4:
      return ((b & 0x07) << 18) | ((tail[0] & 0x3F) << 12) | ((tail[1] & 0x3F) << 6) | (tail[2] & 0x3F);
    case 3:
      return ((b & 0x0F) << 12) | ((tail[0] & 0x3F) << 6) | (tail[1] & 0x3F);
    default:
      return ((b & 0x1F) << 6) | (tail[0] & 0x3F);
  }
}

}  // namespace

uint32_t Utf8_NextChar(const char** cursor) {
  int32_t used;
  uint32_t c = Decode(reinterpret_cast<const unsigned char*>(*cursor), &used);
  *cursor += used;
  return c;
}

uint32_t Utf8_CharAt(const char* text) {
  int32_t used;
  return Decode(reinterpret_cast<const unsigned char*>(text), &used);
}

int32_t Utf8_Encode(char* buffer, uint32_t c) {
  unsigned char* out = reinterpret_cast<unsigned char*>(buffer);
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | ((c >> 6) & 0x1F));
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | ((c >> 12) & 0x0F));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
  out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

void Utf8_PutChar(char** cursor, uint32_t codePoint) { *cursor += Utf8_Encode(*cursor, codePoint); }

int32_t Utf8_Length(const char* text) {
  int32_t count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if ((*p & 0xC0) != 0x80) ++count;
  return count;
}

bool Utf8_IsWhitespace(const char* text) {
  uint32_t c = Utf8_CharAt(text);
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return true;
  if (c < 0x85) return false;
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x2060:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200D;
  }
}

namespace {
// Wide-character lowering of a whole code point: cut to 16 bits, U+10000
// would equal the terminator and U+10041 an "A".
inline uint32_t Lower(uint32_t c) { return static_cast<uint32_t>(std::towlower(static_cast<wint_t>(c))); }
}  // namespace

int32_t Utf8_CompareNoCase(const char* a, const char* b) {
  for (;;) {
    uint32_t ca = Utf8_NextChar(&a);
    uint32_t cb = Utf8_NextChar(&b);
    if (Lower(ca) != Lower(cb) || ca == 0) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
  }
}

int32_t Utf8_CompareN(const char* a, const char* b, int32_t n) {
  for (;;) {
    uint32_t ca = Utf8_NextChar(&a);
    uint32_t cb = Utf8_NextChar(&b);
    if (ca != cb || n <= 1) return static_cast<int32_t>(ca) - static_cast<int32_t>(cb);
    if (ca == 0) return 0;
    --n;
  }
}

const char* Utf8_FindLastOf(const char* text, char c1, char c2) {
  const int32_t want1 = static_cast<signed char>(c1);
  const int32_t want2 = static_cast<signed char>(c2);
  const char* p = text + std::strlen(text);
  for (;;) {
    int32_t c = static_cast<int32_t>(Utf8_CharAt(p));
    if (c == want1 || c == want2) return p;
    if (p == text) return nullptr;
    // Back to the lead byte of the previous character.
    --p;
    while (p > text && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) --p;
  }
}
