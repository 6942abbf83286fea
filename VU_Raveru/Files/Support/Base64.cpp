#include "VU_Raveru/Files/Support/Base64.h"

#include <cstring>

#include "VU_Raveru/Files/Code/Code_Error.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of c, or -1 for '=' and every character outside the alphabet.
int32_t SixBits(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

void Base64_EncodeToBuffer(const uint8_t* bytes, int32_t count, char* text, int32_t size) {
  if (count < 0) count = 0;
  int64_t encoded = 4 * ((static_cast<int64_t>(count) + 2) / 3);
  if (text == nullptr || encoded + 1 > size) {
    Error_Report("base64_encode:: error too small a buffer passed in to base64_encode, encoded size %d, buffer size %d\n",
                 static_cast<int32_t>(encoded), size);
    return;
  }
  char* out = text;
  int32_t i = 0;
  for (; i + 3 <= count; i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    *out++ = kAlphabet[(v >> 18) & 63];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = kAlphabet[(v >> 6) & 63];
    *out++ = kAlphabet[v & 63];
  }
  int32_t rest = count - i;
  if (rest > 0) {
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    *out++ = kAlphabet[(v >> 18) & 63];
    *out++ = kAlphabet[(v >> 12) & 63];
    *out++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    *out++ = '=';
  }
  *out = '\0';
}

int32_t Base64_DecodedSize(const char* text) {
  if (text == nullptr) return 0;
  int32_t length = static_cast<int32_t>(strlen(text));
  if (length == 0) return 0;
  int32_t rounded = (length + 3) & ~3;
  int32_t result = 3 * (rounded / 4 - 1);
  // Characters of the last group, from its second one, before the first
  // '=' or other character outside the alphabet.
  for (int32_t i = rounded - 3; i < length; ++i) {
    if (SixBits(static_cast<unsigned char>(text[i])) < 0) break;
    ++result;
  }
  return result;
}

void Base64_DecodeToBuffer(const char* text, int32_t size, uint8_t* bytes, bool terminate) {
  if (text == nullptr || bytes == nullptr || size <= 0) return;
  uint8_t* out = bytes;
  uint8_t* const last = bytes + size - 1;
  const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
  for (;;) {
    int32_t values[4] = {0, 0, 0, 0};
    int32_t k = 0;
    while (k < 4) {
      int32_t v = SixBits(in[k]);
      if (v < 0) break;
      values[k++] = v;
    }
    uint32_t group = (uint32_t(values[0]) << 18) | (uint32_t(values[1]) << 12) | (uint32_t(values[2]) << 6) |
                     uint32_t(values[3]);
    uint8_t decoded[3] = {uint8_t(group >> 16), uint8_t(group >> 8), uint8_t(group)};
    if (k == 4) {
      for (uint8_t b : decoded)
        if (out <= last) *out++ = b;
      in += 4;
      continue;
    }
    // The last, partial group: k - 1 bytes.
    for (int32_t j = 0; j < k - 1; ++j) {
      bool room = terminate ? out < last : out <= last;
      if (room) *out++ = decoded[j];
    }
    break;
  }
  if (terminate && out < last) *out = 0;
}
