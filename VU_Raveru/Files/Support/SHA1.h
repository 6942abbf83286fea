// SHA-1 in the context form: one or more updates, then the final step.
#pragma once
#include <cstdint>

struct SHA1Context {
  uint32_t m_hash[5];
  uint32_t m_lengthLow;   // message length in bits, low word
  uint32_t m_lengthHigh;  // high word
  int32_t m_blockIndex;   // bytes in the current block
  uint8_t m_block[64];
  uint8_t m_computed;
  uint8_t m_corrupted;
};

void SHA1_Init(SHA1Context* context);
// Adds count bytes. Updating a finished context corrupts it.
void SHA1_Update(SHA1Context* context, const uint8_t* bytes, uint32_t count);
// Finishes the digest into m_hash (H0..H4); 1 when done, 0 when corrupted.
int32_t SHA1_Final(SHA1Context* context);
