// MD5 of RFC 1321: init, updates, then the final step leaves the 16-byte
// digest in m_digest.
#pragma once
#include <cstdint>

struct MD5Context {
  uint32_t m_count[2];  // bit count, low word first
  uint32_t m_state[4];  // A, B, C, D
  uint8_t m_buffer[64];
  uint8_t m_digest[16];
};
static_assert(sizeof(MD5Context) == 104, "MD5 context: count, state, block, digest");

void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const uint8_t* bytes, uint32_t length);
void MD5_Final(MD5Context* context);
// The compression function over one 64-byte block (words little-endian).
void MD5_Transform(uint32_t state[4], const uint8_t block[64]);
