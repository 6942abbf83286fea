#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Support/SHA1.h"

namespace {

std::string Hex(const SHA1Context& c) {
  char text[41];
  for (int i = 0; i < 5; ++i) snprintf(text + 8 * i, 9, "%08x", c.m_hash[i]);
  return text;
}

std::string Digest(const std::string& message, size_t piece = 0) {
  SHA1Context c;
  SHA1_Init(&c);
  const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
  if (piece == 0) piece = message.size() == 0 ? 1 : message.size();
  for (size_t at = 0; at < message.size(); at += piece)
    SHA1_Update(&c, bytes + at, static_cast<uint32_t>(std::min(piece, message.size() - at)));
  EXPECT_EQ(SHA1_Final(&c), 1);
  return Hex(c);
}

TEST(SHA1Test, KnownVectors) {
  const struct { std::string in; const char* out; } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "a49b2446a02c645bf419f995b67091253a04a259"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digest(c.in), c.out) << c.in.size();
}

TEST(SHA1Test, SplitUpdatesGiveTheSameDigest) {
  std::string message;
  for (int i = 0; i < 200; ++i) message += static_cast<char>(i * 7);
  std::string whole = Digest(message);
  for (size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u}) EXPECT_EQ(Digest(message, piece), whole) << piece;
  // Lengths round the 56-byte boundary need one or two final blocks.
  EXPECT_EQ(Digest(std::string(55, 'a')), "c1c8bbdc22796e28c0e15163d20899b65621d65a");
  EXPECT_EQ(Digest(std::string(56, 'a')), "c2db330f6083854c99d4b5bfb6e8f29f201be699");
  EXPECT_EQ(Digest(std::string(64, 'a')), "0098ba824b5c16427bd7a1122a5a442a25ec644d");
}

TEST(SHA1Test, UpdatingAFinishedContextCorruptsIt) {
  SHA1Context c;
  SHA1_Init(&c);
  SHA1_Update(&c, reinterpret_cast<const uint8_t*>("abc"), 3);
  EXPECT_EQ(SHA1_Final(&c), 1);
  EXPECT_EQ(SHA1_Final(&c), 1);  // already computed
  EXPECT_EQ(Hex(c), "a9993e364706816aba3e25717850c26c9cd0d89d");
  SHA1_Update(&c, reinterpret_cast<const uint8_t*>("d"), 0);  // a count of 0 does nothing
  EXPECT_EQ(c.m_corrupted, 0);
  SHA1_Update(&c, reinterpret_cast<const uint8_t*>("d"), 1);
  EXPECT_EQ(c.m_corrupted, 1);
  EXPECT_EQ(SHA1_Final(&c), 0);
}

}  // namespace
