#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Support/Support_Stream.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

std::string TakeText(char* text) {
  std::string s = text == nullptr ? "<null>" : text;
  if (text != nullptr) MemFree(text);
  return s;
}

std::string HexOf(const ByteStream& s) { return TakeText(s.ToHex()); }

TEST(ByteStreamTest, WritesLittleEndianAndGrows) {
  ByteStream s(2);
  const uint8_t three[] = {0x00, 0xAB, 0x10};
  EXPECT_EQ(s.Write(three, 3), 3);
  EXPECT_EQ(s.m_size, 4);  // max(2 x 2, 0 + 3)
  EXPECT_EQ(HexOf(s), "00AB10");
  s.WriteInteger(0x01020304);
  s.WriteInt64(-2);
  EXPECT_EQ(HexOf(s), "00AB1004030201FEFFFFFFFFFFFFFF");
  EXPECT_EQ(s.Write(three, 0), 0);
  EXPECT_EQ(s.Write(nullptr, 3), 0);
  EXPECT_EQ(s.m_position, 15);
}

TEST(ByteStreamTest, ReadsBackWhatWasWritten) {
  ByteStream s(0);
  s.WriteInteger(-123456);
  s.WriteInt64(0x1122334455667788ll);
  s.WriteReal(-2.5);
  s.WriteString("hello");
  s.WriteString("");
  s.WriteString(nullptr);
  s.Seek(0, 0);
  EXPECT_EQ(s.ReadInteger(), -123456);
  EXPECT_EQ(s.ReadInt64(), 0x1122334455667788ll);
  EXPECT_EQ(s.ReadReal(), -2.5);
  EXPECT_EQ(TakeText(s.ReadString()), "hello");
  EXPECT_EQ(s.ReadString(), nullptr);
  EXPECT_EQ(s.ReadString(), nullptr);
  EXPECT_EQ(s.m_position, 4 + 8 + 8 + 9 + 4 + 4);
}

TEST(ByteStreamTest, ReadsPastTheEndGiveZeroAndStayInTheBlock) {
  ByteStream s(0);
  const uint8_t two[] = {0x34, 0x12};
  s.Write(two, 2);
  s.m_size = 2;  // exactly the written bytes
  s.Seek(0, 0);
  EXPECT_EQ(s.ReadInteger(), 0x1234);  // the missing bytes read as zero
  EXPECT_EQ(s.m_position, 4);
  EXPECT_EQ(s.ReadInteger(), 0);
  EXPECT_EQ(s.ReadInt64(), 0);
  uint8_t buffer[4] = {9, 9, 9, 9};
  s.Seek(1, 0);
  EXPECT_EQ(s.Read(buffer, 4), 1);
  EXPECT_EQ(buffer[0], 0x12);
  EXPECT_EQ(s.Read(buffer, 4), 0);
  s.Seek(-5, 0);
  EXPECT_EQ(s.Read(buffer, 4), 0);
  EXPECT_EQ(s.Write(two, 2), 0);  // nothing is written before the start
  EXPECT_EQ(s.Seek(-1, 2), 1);
}

TEST(ByteStreamTest, AStringLengthPastTheEndKeepsOnlyTheBytesThere) {
  ByteStream s(0);
  s.WriteInteger(1000000);
  s.Write("abc", 3);
  s.m_size = 7;
  s.Seek(0, 0);
  EXPECT_EQ(TakeText(s.ReadString()), "abc");
  EXPECT_EQ(s.m_position, 7);
}

TEST(ByteStreamTest, FromHexDecodesTheLeadingRunOfPairs) {
  const struct { const char* text; const char* hex; } cases[] = {
      {"00ab10", "00AB10"}, {"0A0BzC0D", "0A0B"}, {"ABC", "AB"}, {"G0", "<null>"}, {"fFeE", "FFEE"},
  };
  for (const auto& c : cases) {
    ByteStream s(4);
    s.FromHex(c.text);
    EXPECT_EQ(s.m_position, 0);
    s.Seek(0, 2);
    EXPECT_EQ(HexOf(s), c.hex) << c.text;
  }
  ByteStream s(0);
  s.WriteInteger(7);
  s.FromHex("");  // changes nothing
  EXPECT_EQ(s.m_position, 4);
}

std::vector<uint8_t> Compress(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  out.resize(size);
  return out;
}

std::string Patterned(size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return text;
}

TEST(ZDecompressStreamTest, InflatesALengthPrefixedBlock) {
  for (size_t n : {size_t{10}, size_t{16384}, size_t{20000}, size_t{100000}}) {
    std::string text = Patterned(n);
    std::vector<uint8_t> z = Compress(text);
    ByteStream in(0);
    in.WriteInteger(static_cast<int32_t>(z.size()));
    in.Write(z.data(), static_cast<int32_t>(z.size()));
    in.WriteInteger(0x55);  // following data stays for the caller
    in.Seek(0, 0);
    ByteStream* out = ZDecompressStream(&in);
    ASSERT_NE(out, nullptr) << n;
    EXPECT_EQ(out->m_position, 0);
    // The inflated bytes and no padding of the grown block.
    ASSERT_EQ(out->m_size, static_cast<int64_t>(n));
    EXPECT_EQ(out->GetSize(), static_cast<uint32_t>(n));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out->m_pData), n), text);
    delete out;
    EXPECT_EQ(in.ReadInteger(), 0x55);
  }
}

TEST(ZDecompressStreamTest, LengthZeroInflatesTheWholeStream) {
  std::string text = Patterned(5000);
  std::vector<uint8_t> z = Compress(text);
  // With the position at the end the length reads as 0, and the whole
  // stream from its start is inflated.
  ByteStream in(0);
  in.Write(z.data(), static_cast<int32_t>(z.size()));
  in.m_size = in.m_position;
  in.Seek(in.m_size, 0);
  ByteStream* out = ZDecompressStream(&in);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->m_size, static_cast<int64_t>(text.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out->m_pData), text.size()), text);
  EXPECT_EQ(in.m_position, in.m_size);
  delete out;
}

TEST(ZDecompressStreamTest, BadOrCutDataGivesNoStream) {
  std::vector<uint8_t> z = Compress(Patterned(3000));
  ByteStream cut(0);
  cut.WriteInteger(static_cast<int32_t>(z.size() / 2));
  cut.Write(z.data(), static_cast<int32_t>(z.size() / 2));
  cut.Seek(0, 0);
  EXPECT_EQ(ZDecompressStream(&cut), nullptr);

  ByteStream junk(0);
  junk.WriteInteger(4);
  junk.Write("junk", 4);
  junk.Seek(0, 0);
  EXPECT_EQ(ZDecompressStream(&junk), nullptr);
}

}  // namespace
