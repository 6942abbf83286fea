#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Support/Base64.h"

namespace {

std::string Encode(const std::string& bytes) {
  char text[64];
  memset(text, '#', sizeof text);
  Base64_EncodeToBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), text,
                        sizeof text);
  return text;
}

TEST(Base64Test, EncodesTheStandardVectors) {
  const struct { const char* in; const char* out; } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encode(c.in), c.out) << c.in;
}

TEST(Base64Test, TooSmallABufferIsReportedAndNotWrittenPast) {
  static std::string reported;
  Error_SetReportHook([](const char* message) { reported = message; });
  char text[8];
  memset(text, '#', sizeof text);
  // "foobar" needs 8 characters plus the NUL; offer 8.
  Base64_EncodeToBuffer(reinterpret_cast<const uint8_t*>("foobar"), 6, text, 8);
  Error_SetReportHook(nullptr);
  EXPECT_EQ(reported,
            "base64_encode:: error too small a buffer passed in to base64_encode, encoded size 8, buffer size 8\n");
  for (char c : text) EXPECT_EQ(c, '#');
}

TEST(Base64Test, DecodedSizeCountsUpToPaddingOrABadCharacter) {
  const struct { const char* text; int32_t size; } cases[] = {
      {"", 0}, {"Zm9v", 3}, {"Zm8=", 2}, {"Zg==", 1}, {"Zm9vYmFy", 6}, {"Zm9vYg", 4}, {"Zm9vY", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64_DecodedSize(c.text), c.size) << c.text;
}

TEST(Base64Test, DecodesAndStopsAtPaddingOrABadCharacter) {
  const struct { const char* text; const char* bytes; int32_t count; } cases[] = {
      {"Zm9vYmFy", "foobar", 6}, {"Zm9vYg==", "foob", 4}, {"Zm8=", "fo", 2},
      {"Zg Zm", "f", 1},         {"Zg\nZm9v", "f", 1},   {"+/+/", "\xFB\xFF\xBF", 3},
      {"Z", "", 0},              {"Zm9vYmE", "fooba", 5},
  };
  for (const auto& c : cases) {
    uint8_t out[16];
    memset(out, 0xEE, sizeof out);
    Base64_DecodeToBuffer(c.text, sizeof out, out, true);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.count), std::string(c.bytes, c.count)) << c.text;
    EXPECT_EQ(out[c.count], 0) << c.text;  // the terminator
    EXPECT_EQ(out[c.count + 1], 0xEE) << c.text;
  }
}

TEST(Base64Test, DecodingNeverWritesPastTheBuffer) {
  // One '=' group into 4 bytes with the terminator: two bytes and a NUL.
  uint8_t out[6];
  memset(out, 0xEE, sizeof out);
  Base64_DecodeToBuffer("Zm8=", 4, out, true);
  EXPECT_EQ(out[0], 'f');
  EXPECT_EQ(out[1], 'o');
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[4], 0xEE);

  // Full groups fill the buffer to its last byte; nothing goes beyond.
  memset(out, 0xEE, sizeof out);
  Base64_DecodeToBuffer("Zm9vYmFy", 4, out, true);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "foob");
  EXPECT_EQ(out[4], 0xEE);

  // A partial last group: up to the last byte without the terminator flag,
  // one byte short of it with the flag.
  memset(out, 0xEE, sizeof out);
  Base64_DecodeToBuffer("Zm9vYg", 4, out, false);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "foob");
  memset(out, 0xEE, sizeof out);
  Base64_DecodeToBuffer("Zm9vYg", 4, out, true);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "foo");
  EXPECT_EQ(out[3], 0xEE);
}

}  // namespace
