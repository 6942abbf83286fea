#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "VU_Raveru/Files/Support/MD5.h"

namespace {

std::string Digest(const std::string& message, size_t piece = 0) {
  MD5Context c;
  MD5_Init(&c);
  const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
  if (piece == 0) piece = message.empty() ? 1 : message.size();
  for (size_t at = 0; at < message.size(); at += piece)
    MD5_Update(&c, bytes + at, static_cast<uint32_t>(std::min(piece, message.size() - at)));
  MD5_Final(&c);
  char text[33];
  for (int i = 0; i < 16; ++i) snprintf(text + 2 * i, 3, "%02x", c.m_digest[i]);
  return text;
}

TEST(MD5Test, TheReferenceSuite) {
  // 56 and 120 bytes leave exactly 56 bytes in the last block: the length
  // then needs a block of its own.
  const std::string a56(56, 'a'), a120(120, 'a');
  const struct { const char* in; const char* out; } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {a56.c_str(), "3b0c8ac703f828b04c6c197006d17218"},
      {a120.c_str(), "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Digest(c.in), c.out) << c.in;
    EXPECT_EQ(Digest(c.in, 7), c.out) << c.in;  // split updates
  }
}

TEST(MD5Test, StartsFromTheStandardState) {
  MD5Context c;
  MD5_Init(&c);
  EXPECT_EQ(c.m_state[0], 0x67452301u);
  EXPECT_EQ(c.m_state[1], 0xefcdab89u);
  EXPECT_EQ(c.m_state[2], 0x98badcfeu);
  EXPECT_EQ(c.m_state[3], 0x10325476u);
  EXPECT_EQ(c.m_count[0], 0u);
  EXPECT_EQ(c.m_count[1], 0u);
}

}  // namespace

namespace {

TEST(MD5Test, ContextLayoutAndOneBlockByHand) {
  EXPECT_EQ(offsetof(MD5Context, m_count), 0u);
  EXPECT_EQ(offsetof(MD5Context, m_state), 8u);
  EXPECT_EQ(offsetof(MD5Context, m_buffer), 24u);
  EXPECT_EQ(offsetof(MD5Context, m_digest), 88u);
  // The padded empty message is one block; its transform is the digest.
  MD5Context c;
  MD5_Init(&c);
  uint8_t block[64] = {0x80};
  MD5_Transform(c.m_state, block);
  EXPECT_EQ(c.m_state[0], 0xd98c1dd4u);  // d41d8cd9 read little-endian
}

}  // namespace
