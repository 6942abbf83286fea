// UTF-8 stepping, encoding, counting, comparison and search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "VU_Raveru/Files/Function/Function_UTF8.h"

namespace {

TEST(Utf8Test, DecodesOneToFourByteCharactersInTurn) {
  const char* text = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // A, e-acute, U+4E2D, U+1F600
  EXPECT_EQ(Utf8_Length(text), 4);
  const char* cursor = text;
  const uint32_t expected[] = {0x41, 0xE9, 0x4E2D, 0x1F600};
  const int offsets[] = {1, 3, 6, 10};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Utf8_CharAt(cursor), expected[i]) << i;
    EXPECT_EQ(Utf8_NextChar(&cursor), expected[i]) << i;
    EXPECT_EQ(cursor - text, offsets[i]) << i;
  }
  EXPECT_EQ(*cursor, '\0');
  EXPECT_EQ(Utf8_NextChar(&cursor), 0u);  // the terminator is a character of code 0
}

TEST(Utf8Test, DecodesUnvalidatedBytesByTheLeadByteRules) {
  struct Case {
    const char* bytes;
    uint32_t code;
    int length;
  } cases[] = {
      {"\xC1\x81", 0x41, 2},                // overlong 'A'
      {"\xED\xA0\x80", 0xD800, 3},          // surrogate
      {"\xF4\x90\x80\x80", 0x110000, 4},    // above the Unicode range
      {"\x80\x41", 0x01, 2},                // continuation as lead: two bytes
      {"\xA0\x81\x82", 0x042, 3},           // bit 5 set: three bytes
      {"\xF8\x81\x82", 0x8042, 3},          // 0xF8 is not a four-byte lead
      {"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4},
  };
  for (const Case& c : cases) {
    const char* cursor = c.bytes;
    EXPECT_EQ(Utf8_NextChar(&cursor), c.code) << c.bytes;
    EXPECT_EQ(cursor - c.bytes, c.length) << c.bytes;
  }
}

TEST(Utf8Test, CutShortCharacterStopsAtTheTerminator) {
  // A lead byte right before the NUL must not carry the cursor past it.
  char buffer[8] = {'\xE4', '\xB8', '\0', 'Z', 'Z', 'Z', 'Z', '\0'};
  const char* cursor = buffer;
  EXPECT_EQ(Utf8_NextChar(&cursor), (0x4u << 12) | (0x38u << 6));
  EXPECT_EQ(cursor, buffer + 2);
  EXPECT_EQ(Utf8_NextChar(&cursor), 0u);
  EXPECT_EQ(Utf8_Length(buffer), 1);
  const char lone[] = "\xF0";
  EXPECT_EQ(Utf8_CharAt(lone), 0u);
}

TEST(Utf8Test, EncodingLengthsAndRoundTrip) {
  struct Case {
    uint32_t code;
    int length;
    const char* bytes;
  } cases[] = {
      {0x00, 1, ""},  {0x7F, 1, "\x7F"},         {0x80, 2, "\xC2\x80"},          {0x7FF, 2, "\xDF\xBF"},
      {0x800, 3, "\xE0\xA0\x80"}, {0xFFFF, 3, "\xEF\xBF\xBF"}, {0x10000, 4, "\xF0\x90\x80\x80"},
      {0x1F600, 4, "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    char out[8];
    std::memset(out, '#', sizeof(out));
    ASSERT_EQ(Utf8_Encode(out, c.code), c.length) << std::hex << c.code;
    EXPECT_EQ(std::memcmp(out, c.bytes, c.length), 0) << std::hex << c.code;
    EXPECT_EQ(out[c.length], '#') << "no terminator written";
    EXPECT_EQ(Utf8_CharAt(out), c.code);
  }
  char text[16];
  char* cursor = text;
  Utf8_PutChar(&cursor, 0x41);
  Utf8_PutChar(&cursor, 0x4E2D);
  Utf8_PutChar(&cursor, 0x1F600);
  EXPECT_EQ(cursor - text, 8);
  *cursor = '\0';
  EXPECT_EQ(Utf8_Length(text), 3);
}

TEST(Utf8Test, LengthCountsNonContinuationBytesOfLongTexts) {
  // Long enough and offset so that the count crosses word boundaries.
  std::string text = "x";
  for (int i = 0; i < 37; ++i) text += "\xC3\xA9" "ab\xE4\xB8\xAD";
  for (size_t start = 0; start < 4; ++start)
    EXPECT_EQ(Utf8_Length(text.c_str() + start), start == 0 ? 1 + 37 * 4 : 37 * 4 - (start == 1 ? 0 : 1))
        << start;
  EXPECT_EQ(Utf8_Length(""), 0);
}

TEST(Utf8Test, WhitespaceSet) {
  const uint32_t yes[] = {0x09, 0x0A, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x180E, 0x2000,
                          0x200D, 0x2028, 0x2029, 0x202F, 0x205F, 0x2060, 0x3000, 0xFEFF};
  const uint32_t no[] = {0x00, 0x08, 0x0E, 0x1F, 0x41, 0x84, 0x1FFF, 0x200E, 0x2030, 0x3001, 0xFEFE};
  char buffer[8];
  for (uint32_t c : yes) {
    buffer[Utf8_Encode(buffer, c)] = '\0';
    EXPECT_TRUE(Utf8_IsWhitespace(buffer)) << std::hex << c;
  }
  for (uint32_t c : no) {
    buffer[Utf8_Encode(buffer, c)] = '\0';
    EXPECT_FALSE(Utf8_IsWhitespace(buffer)) << std::hex << c;
  }
}

TEST(Utf8Test, CompareNoCaseGivesTheDifferenceOfTheUnloweredCodePoints) {
  struct Case {
    const char* a;
    const char* b;
    int32_t expected;
  } cases[] = {
      {"ABC", "abc", 0},
      {"abd", "ABC", 'd' - 'C'},
      {"abc", "abcd", -'d'},
      {"abcd", "abc", 'd'},
      {"", "", 0},
      {"Z", "a", 'Z' - 'a'},
      {"\xC3\xA9", "\xC3\xA9", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8_CompareNoCase(c.a, c.b), c.expected) << c.a << " / " << c.b;
  EXPECT_GT(Utf8_CompareNoCase("abd", "ABC"), 0);
}

// Characters past U+FFFF are compared whole: U+10000 is no terminator and
// U+10041 no "A". The other text is a block of exactly its size, so that a
// walk past its end shows.
TEST(Utf8Test, CompareNoCaseComparesWholeCodePoints) {
  struct Case {
    const char* a;
    const char* b;
    int32_t expected;
  } cases[] = {
      {"\xF0\x90\x80\x80" "x", "", 0x10000},
      {"", "\xF0\x90\x80\x80", -0x10000},
      {"\xF1\x80\x81\x81", "A", 0x40041 - 'A'},
      {"\xF0\x90\x81\x81", "a", 0x10041 - 'a'},
      {"\xF0\x90\x81\x81" "b", "\xF0\x90\x81\x81" "B", 0},
  };
  for (const Case& c : cases) {
    size_t n = strlen(c.b) + 1;
    char* exact = static_cast<char*>(malloc(n));
    memcpy(exact, c.b, n);
    int32_t result = Utf8_CompareNoCase(c.a, exact);
    free(exact);
    EXPECT_EQ(result, c.expected) << c.a;
  }
}

TEST(Utf8Test, CompareNLimitsTheCharactersCompared) {
  struct Case {
    const char* a;
    const char* b;
    int32_t n;
    int32_t expected;
  } cases[] = {
      {"abcd", "abcx", 3, 0},
      {"abcd", "abcx", 4, 'd' - 'x'},
      {"abc", "abc", 10, 0},
      {"abc", "abx", 0, 0},   // at least one character
      {"xbc", "abc", 0, 'x' - 'a'},
      {"ab", "abc", 5, -'c'},
      {"\xE4\xB8\xAD" "a", "\xE4\xB8\xAD" "b", 2, 'a' - 'b'},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8_CompareN(c.a, c.b, c.n), c.expected) << c.a << " " << c.n;
}

TEST(Utf8Test, FindLastOfSearchesBackwardsOverWholeCharacters) {
  const char* path = "dir/sub\\file.txt";
  EXPECT_EQ(Utf8_FindLastOf(path, '\\', '/'), path + 7);
  EXPECT_EQ(Utf8_FindLastOf(path, '.', '.'), path + 12);
  EXPECT_EQ(Utf8_FindLastOf("plain", '\\', '/'), nullptr);
  const char* wide = "a/\xE4\xB8\xAD/\xC3\xA9";
  EXPECT_EQ(Utf8_FindLastOf(wide, '/', '\\'), wide + 5);
  const char* start = "/x";
  EXPECT_EQ(Utf8_FindLastOf(start, '/', '/'), start);
  // A zero matches the terminator.
  EXPECT_EQ(Utf8_FindLastOf(path, '\0', '/'), path + std::strlen(path));
  // A byte above 0x7F never matches a decoded character.
  EXPECT_EQ(Utf8_FindLastOf("\xC3\xA9", '\xC3', '\xA9'), nullptr);
}

}  // namespace
