#include "VU_Raveru/Files/Support/SHA1.h"

#include <cstring>

namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void ProcessBlock(SHA1Context* c) {
  static const uint32_t K[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = (uint32_t{c->m_block[4 * t]} << 24) | (uint32_t{c->m_block[4 * t + 1]} << 16) |
           (uint32_t{c->m_block[4 * t + 2]} << 8) | c->m_block[4 * t + 3];
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = c->m_hash[0], b = c->m_hash[1], cc = c->m_hash[2], d = c->m_hash[3], e = c->m_hash[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f;
    if (t < 20)
      f = (b & cc) | (~b & d);
    else if (t < 40 || t >= 60)
      f = b ^ cc ^ d;
    else
      f = (b & cc) | (b & d) | (cc & d);
    uint32_t temp = Rotl(a, 5) + f + e + w[t] + K[t / 20];
    e = d;
    d = cc;
    cc = Rotl(b, 30);
    b = a;
    a = temp;
  }
  c->m_hash[0] += a;
  c->m_hash[1] += b;
  c->m_hash[2] += cc;
  c->m_hash[3] += d;
  c->m_hash[4] += e;
  c->m_blockIndex = 0;
}

}  // namespace

void SHA1_Init(SHA1Context* context) {
  memset(context, 0, sizeof(*context));
  context->m_hash[0] = 0x67452301u;
  context->m_hash[1] = 0xEFCDAB89u;
  context->m_hash[2] = 0x98BADCFEu;
  context->m_hash[3] = 0x10325476u;
  context->m_hash[4] = 0xC3D2E1F0u;
}

void SHA1_Update(SHA1Context* context, const uint8_t* bytes, uint32_t count) {
  if (count == 0) return;
  if (context->m_computed || context->m_corrupted) {
    context->m_corrupted = 1;
    return;
  }
  for (uint32_t i = 0; i < count && !context->m_corrupted; ++i) {
    context->m_block[context->m_blockIndex++] = bytes[i];
    context->m_lengthLow += 8;
    if (context->m_lengthLow == 0) {
      ++context->m_lengthHigh;
      if (context->m_lengthHigh == 0) context->m_corrupted = 1;
    }
    if (context->m_blockIndex == 64) ProcessBlock(context);
  }
}

int32_t SHA1_Final(SHA1Context* context) {
  if (context->m_corrupted) return 0;
  if (context->m_computed) return 1;
  context->m_block[context->m_blockIndex++] = 0x80;
  if (context->m_blockIndex > 56) {
    while (context->m_blockIndex < 64) context->m_block[context->m_blockIndex++] = 0;
    ProcessBlock(context);
  }
  while (context->m_blockIndex < 56) context->m_block[context->m_blockIndex++] = 0;
  for (int i = 0; i < 4; ++i) {
    context->m_block[56 + i] = uint8_t(context->m_lengthHigh >> (24 - 8 * i));
    context->m_block[60 + i] = uint8_t(context->m_lengthLow >> (24 - 8 * i));
  }
  ProcessBlock(context);
  context->m_computed = 1;
  return 1;
}
