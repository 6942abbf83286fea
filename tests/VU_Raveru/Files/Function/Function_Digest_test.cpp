// The digest and Base64 builtins, called through the builtin table.
#include <gtest/gtest.h>

#include <string>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Digest.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

namespace {

class DigestBuiltinTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    if (Function_FindBuiltin("md5_file") < 0) Digest_AddBuiltins();
  }

  static std::string Call(const char* name, const std::string& text) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    if (index < 0) return "<unregistered>";
    TRoutine routine = g_pBuiltinFunctions[index].m_pFunction;
    RValue arg = testvalues::Undef();
    RValue_SetStringN(&arg, text.data(), static_cast<int32_t>(text.size()));
    RValue result = testvalues::Undef();
    routine(&result, nullptr, nullptr, 1, &arg);
    std::string out = RValue_GetStringOrEmpty(&result);
    RValue_Destroy(&result);
    RValue_Destroy(&arg);
    return out;
  }
};

TEST_F(DigestBuiltinTest, TextDigestsAreLowerCaseHex) {
  const struct { const char* builtin; const char* text; const char* digest; } cases[] = {
      {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // UTF-16 little-endian of "abc" is 61 00 62 00 63 00.
      {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
      {"sha1_string_unicode", "abc", "9f04f41a848514162050e3d68c1a7abb441dc2b5"},
      {"md5_string_unicode", "", "d41d8cd98f00b204e9800998ecf8427e"},
  };
  for (const auto& c : cases) EXPECT_EQ(Call(c.builtin, c.text), c.digest) << c.builtin << " " << c.text;
}

TEST_F(DigestBuiltinTest, UnitFormOfLargeCodePointsIsTheirLittleEndianValue) {
  // U+00E9 gives the bytes E9 00; U+1F600 gives 00 F6 01 00 (low half,
  // then high half), not a surrogate pair.
  EXPECT_EQ(Call("sha1_string_unicode", "\xC3\xA9"), "29cb44b6fba6968e58a7088a126fedc445f76645");
  EXPECT_EQ(Call("md5_string_unicode", "\xC3\xA9"), "ed71e8ffd3d8c47c1a2e22c53cd384aa");
  EXPECT_EQ(Call("sha1_string_unicode", "\xF0\x9F\x98\x80"), "c7caa935d2910f33488d8a17bd12be06d29cee1c");
  EXPECT_EQ(Call("md5_string_unicode", "\xF0\x9F\x98\x80"), "3a027bf5e5541e10f98dc576cc42b991");
}

TEST_F(DigestBuiltinTest, Base64RoundTripsAndStopsAtAZeroByte) {
  const struct { const char* text; const char* encoded; } cases[] = {
      {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"", ""}, {"hello world", "aGVsbG8gd29ybGQ="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call("base64_encode", c.text), c.encoded) << c.text;
    EXPECT_EQ(Call("base64_decode", c.encoded), c.text) << c.encoded;
  }
  // "ab\0cd" encodes as YWIAY2Q=; decoding gives the bytes before the zero.
  EXPECT_EQ(Call("base64_decode", "YWIAY2Q="), "ab");
  EXPECT_EQ(Call("base64_decode", "YWJj ZGVm"), "abc");
}

TEST_F(DigestBuiltinTest, FilesAreDigestedFromTheSaveAreaFirst) {
  EXPECT_EQ(Call("md5_file", "missing.txt"), "");
  EXPECT_EQ(Call("sha1_file", "missing.txt"), "");

  WriteText(Game() + "/both.txt", "abc");
  EXPECT_EQ(Call("md5_file", "both.txt"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Call("sha1_file", "both.txt"), "a9993e364706816aba3e25717850c26c9cd0d89d");

  ASSERT_TRUE(LoadSave_WriteSaveFile("both.txt", "message digest", 14));
  EXPECT_EQ(Call("md5_file", "both.txt"), "f96b697d7cb7938d525a2f31aaf161d0");

  // Larger than one 2048-byte piece.
  std::string big(1000000, 'a');
  ASSERT_TRUE(LoadSave_WriteSaveFile("big.bin", big.data(), static_cast<int32_t>(big.size())));
  EXPECT_EQ(Call("sha1_file", "big.bin"), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

}  // namespace
