// String builtins over characters: 1-based character positions over UTF-8,
// byte access, searches forwards and backwards, editing, case mapping,
// filters and trimming, with their bounds texts and errors.
#include <string>
#include <vector>

#include "StringFixture.h"

namespace {

struct TextCase {
  const char* name;
  std::vector<StringBuiltinTest::Arg> args;
  const char* expected;
};

TEST_F(StringBuiltinTest, TextResultsTable) {
  const TextCase cases[] = {
      {"string_char_at", {"abc", 0.0}, "a"},
      {"string_char_at", {"abc", 4.0}, ""},
      {"string_char_at", {"aé€b", 3.0}, "€"},
      {"string_copy", {"hello", 2.0, 3.0}, "ell"},
      {"string_copy", {"hello", 9.0, 3.0}, ""},
      {"string_copy", {"héllo", 2.0, 2.0}, "él"},
      {"string_copy", {"hello", 2.0, -1.0}, ""},
      {"string_delete", {"hello", 2.0, 2.0}, "hlo"},
      {"string_delete", {"hello", -1.0, 1.0}, "hell"},
      {"string_delete", {"hello", 0.0, 1.0}, "ello"},
      {"string_delete", {"hello", 3.0, -2.0}, "hlo"},
      {"string_delete", {"héllo", 2.0, 1.0}, "hllo"},
      {"string_insert", {"X", "abc", 2.0}, "aXbc"},
      {"string_insert", {"X", "abc", 0.0}, "Xabc"},
      {"string_insert", {"X", "abc", 99.0}, "abcX"},
      {"string_insert", {"X", "éa", 2.0}, "éXa"},
      {"string_replace", {"abab", "b", "xy"}, "axyab"},
      {"string_replace_all", {"abab", "b", "xy"}, "axyaxy"},
      {"string_replace_all", {"aaa", "aa", "b"}, "ba"},
      {"string_replace_all", {"abc", "", "z"}, "abc"},
      {"string_upper", {"abcé1ß"}, "ABCÉ1ß"},
      {"string_lower", {"ÀB"}, "àb"},
      {"string_lower", {"A😀"}, "a😀"},
      {"string_letters", {"a1b2_é"}, "ab"},
      {"string_digits", {"a1b2_é"}, "12"},
      {"string_lettersdigits", {"a1b2_é"}, "a1b2"},
      {"string_repeat", {"ab", 3.0}, "ababab"},
      {"string_repeat", {"ab", 0.0}, ""},
      {"string_repeat", {"ab", -2.0}, ""},
      {"chr", {65.0}, "A"},
      {"chr", {8364.0}, "€"},
      {"chr", {128512.0}, "😀"},
      {"chr", {0.0}, ""},
      {"ansi_char", {65.0}, "A"},
      {"ansi_char", {256.0}, ""},
      {"ansi_char", {0.0}, ""},
      {"string_set_byte_at", {"abc", 2.0, 90.0}, "aZc"},
      {"string_set_byte_at", {"abc", 1.0, 353.0}, "abc"},
      {"string_trim", {"  a b  "}, "a b"},
      {"string_trim", {"\xE3\x80\x80x\xEF\xBB\xBF"}, "x"},
      {"string_trim_start", {"  a  "}, "a  "},
      {"string_trim_end", {"  a  "}, "  a"},
      {"string_trim", {"   "}, ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TextOf(c.name, c.args), c.expected) << c.name;
  EXPECT_TRUE(Reports().empty());
}

struct NumberCase {
  const char* name;
  std::vector<StringBuiltinTest::Arg> args;
  double expected;
};

TEST_F(StringBuiltinTest, NumberResultsTable) {
  const NumberCase cases[] = {
      {"string_length", {"héllo"}, 5},
      {"string_length", {""}, 0},
      {"string_length", {"😀é"}, 2},
      {"string_byte_length", {"héllo"}, 6},
      {"string_ord_at", {"abc", 4.0}, 0},
      {"string_ord_at", {"abc", 5.0}, -1},
      {"string_ord_at", {"aé", 2.0}, 0xE9},
      {"string_ord_at", {"abc", -3.0}, 'a'},
      {"string_byte_at", {"aé", 2.0}, 0xC3},
      {"string_byte_at", {"abc", 0.0}, 'a'},
      {"string_byte_at", {"abc", 99.0}, 'c'},
      {"string_byte_at", {"", 1.0}, 0},
      {"ord", {"é"}, 0xE9},
      {"ord", {""}, 0},
      {"ord", {"😀"}, 0x1F600},
      {"string_pos", {"", "abc"}, 1},
      {"string_pos", {"c", "abc"}, 3},
      {"string_pos", {"é", "aé"}, 2},
      {"string_pos", {"b", "aébé"}, 3},
      {"string_pos", {"abcd", "abc"}, 0},
      {"string_pos", {"x", "abc"}, 0},
      {"string_pos_ext", {"a", "abca", 2.0}, 4},
      {"string_pos_ext", {"a", "abca", 0.0}, 1},
      {"string_pos_ext", {"a", "abca", -1.0}, 0},
      {"string_pos_ext", {"a", "ébca", 2.0}, 4},
      {"string_last_pos", {"a", "abca"}, 4},
      {"string_last_pos", {"é", "éaéb"}, 3},
      {"string_last_pos", {"", "abc"}, 3},
      {"string_last_pos", {"a", ""}, 0},
      {"string_last_pos", {"abcd", "abc"}, 0},
      {"string_last_pos_ext", {"a", "abca", 3.0}, 1},
      {"string_last_pos_ext", {"a", "abc", 10.0}, 1},
      {"string_last_pos_ext", {"a", "abc", 0.0}, 0},
      {"string_last_pos_ext", {"a", "abc", -1.0}, 0},
      {"string_last_pos_ext", {"bc", "abcbc", 3.0}, 2},
      {"string_count", {"aa", "aaaa"}, 3},
      {"string_count", {"é", "éaé"}, 2},
      {"string_count", {"", "abc"}, 3},
      {"string_count", {"x", "abc"}, 0},
  };
  for (const NumberCase& c : cases) {
    Value r;
    CallBuiltin(&r.v, c.name, Values(c.args));
    ASSERT_EQ(RValue_Kind(&r.v), VALUE_REAL) << c.name;
    EXPECT_EQ(r.v.val, c.expected) << c.name;
  }
  EXPECT_TRUE(Reports().empty());
}

TEST_F(StringBuiltinTest, StartsAndEndsWithAreByteWiseBools) {
  const NumberCase cases[] = {
      {"string_starts_with", {"abc", "ab"}, 1}, {"string_starts_with", {"abc", ""}, 1},
      {"string_starts_with", {"ab", "abc"}, 0}, {"string_starts_with", {"abc", "b"}, 0},
      {"string_ends_with", {"abc", "bc"}, 1},   {"string_ends_with", {"abc", ""}, 1},
      {"string_ends_with", {"c", "abc"}, 0},    {"string_ends_with", {"héllo", "llo"}, 1},
  };
  for (const NumberCase& c : cases) {
    Value r;
    CallBuiltin(&r.v, c.name, Values(c.args));
    ASSERT_EQ(RValue_Kind(&r.v), VALUE_BOOL) << c.name;
    EXPECT_EQ(r.v.val, c.expected) << c.name << " " << std::get<const char*>(c.args[1]);
  }
}

// A truncated multi-byte character at the end of a text is never read past
// its terminator.
TEST_F(StringBuiltinTest, TruncatedCharacterStopsAtTheTerminator) {
  EXPECT_EQ(TextOf("string_char_at", {"a\xE2", 2.0}), "\xE2");
  EXPECT_EQ(TextOf("string_copy", {"a\xF0\x9F", 1.0, 5.0}), "a\xF0\x9F");
  Value r;
  CallBuiltin(&r.v, "string_length", Values({"a\xE2"}));
  EXPECT_EQ(r.v.val, 2.0);
  CallBuiltin(&r.v, "string_ord_at", Values({"\xE2", 2.0}));
  EXPECT_EQ(r.v.val, 0.0);
}

TEST_F(StringBuiltinTest, DeleteOutsideTheTextPrintsAndKeepsIt) {
  EXPECT_EQ(TextOf("string_delete", {"hello", 9.0, 1.0}), "hello");
  EXPECT_EQ(Console(), "string_delete :: index is not within the string bounds.\n");
  Console().clear();
  EXPECT_EQ(TextOf("string_delete", {"", 0.0, 1.0}), "");
  EXPECT_EQ(Console(), "string_delete :: index is not within the string bounds.\n");
  Console().clear();
  EXPECT_EQ(TextOf("string_delete", {"abc", -4.0, 1.0}), "abc");
  EXPECT_FALSE(Console().empty());
  EXPECT_TRUE(Reports().empty());
}

TEST_F(StringBuiltinTest, SetByteOutsideTheTextIsAnError) {
  for (double position : {0.0, 4.0}) {
    Reports().clear();
    Value r;
    CallBuiltin(&r.v, "string_set_byte_at", Values({"abc", position, 65.0}));
    ASSERT_EQ(Reports().size(), 1u) << position;
    EXPECT_EQ(Reports()[0], "string_set_byte_at : index beyond end of string");
  }
}

TEST_F(StringBuiltinTest, TrimByArraysOfStrings) {
  Value x, ends, numbers;
  MakeTexts(x, {"x"});
  MakeTexts(ends, {"", "ab", "a"});
  MakeReals(numbers, {1});
  auto trim = [&](const char* name, const char* text, const Value& parts) {
    Value r;
    CallBuiltin(&r.v, name, {Text(text), parts.v});
    return Show(r.v);
  };
  EXPECT_EQ(trim("string_trim", "xxaxx", x), "a");
  EXPECT_EQ(trim("string_trim_start", "xxaxx", x), "axx");
  EXPECT_EQ(trim("string_trim_end", "xxaxx", x), "xxa");
  // The first string that matches in array order, again and again; empty
  // strings end nothing.
  EXPECT_EQ(trim("string_trim_start", "aabab c", ends), " c");
  EXPECT_EQ(trim("string_trim", "xxxx", x), "");
  EXPECT_TRUE(Reports().empty());

  trim("string_trim", "ab", numbers);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "string_trim :: argument1 should be an array of strings");
}

TEST_F(StringBuiltinTest, TrimArgumentCounts) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"string_trim", "string_trim :: function expects either 1 or 2 arguments"},
               {"string_trim_start", "string_trim_start:: function expects either 1 or 2 arguments"},
               {"string_trim_end", "string_trim_end :: function expects either 1 or 2 arguments"}};
  for (const auto& c : cases) {
    Reports().clear();
    Value r;
    CallBuiltin(&r.v, c.name, {});
    CallBuiltin(&r.v, c.name, Values({"a", "b", "c"}));
    ASSERT_EQ(Reports().size(), 2u) << c.name;
    EXPECT_EQ(Reports()[0], c.message);
  }
}

// Numbers given in place of texts come as their text.
TEST_F(StringBuiltinTest, NumbersAreReadAsTheirText) {
  EXPECT_EQ(TextOf("string_copy", {12345.0, 2.0, 2.0}), "23");
  EXPECT_EQ(TextOf("string_upper", {2.5}), "2.50");
  Value r;
  CallBuiltin(&r.v, "string_length", {testvalues::Real(100)});
  EXPECT_EQ(r.v.val, 3.0);
}

}  // namespace
