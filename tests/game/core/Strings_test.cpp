// Text utilities: the sprite-font character map, wrapping and shortening to
// a pixel width (6 pixels a character here), colour tags and spaces, lines,
// minutes and seconds, list cleaning and typed numbers.
#include <string>
#include <vector>

#include "support/GameFolders.h"

namespace {

class StringsTest : public GameFoldersTest {
 protected:
  static std::vector<std::string> Lines(const V& array) {
    std::vector<std::string> out;
    const int32_t n = Builtin("array_length", {array}).Int();
    for (int32_t i = 0; i < n; ++i) out.push_back(Text(array[i]));
    return out;
  }
  static std::string Call(const char* script, std::initializer_list<V> args) { return Text(Script(script, args)); }
};

TEST_F(StringsTest, TheGlyphMapHasItsCharactersInFontFrameOrder) {
  const V map = Script("get_shared_stringmap");
  EXPECT_EQ(Builtin("string_length", {map}).Num(), 570);
  // The table's characters take 1362 bytes of UTF-8.
  EXPECT_EQ(Builtin("string_byte_length", {map}).Num(), 1362);
  const std::pair<int, const char*> at[] = {
      {1, " "},           {2, "\x17"},         {6, "\x1c"},         {12, "\x1b"}, {13, "\xE2\x82\xBD"},
      {16, "!"},          {109, "~"},          {110, "\xE3\x80\x81"}, {112, "\xE3\x81\x81"},
      {283, "\xEF\xBD\xA6"}, {341, "\xE2\x88\x9E"}, {371, "\xC3\x80"}, {432, "\xD0\x90"},
      {498, "\xCE\xB2"},  {570, "\xE5\x8A\x9B"},
  };
  for (const auto& [position, text] : at) EXPECT_EQ(Text(Builtin("string_char_at", {map, V(position)})), text) << position;
  // Frame i of a font draws character i: the glyph of "[BA]" is frame 5.
  EXPECT_EQ(Builtin("string_pos", {V("\x1c"), map}).Num() - 1, 5);
  EXPECT_EQ(Text(Script("get_shared_stringmap")), Text(map));
}

TEST_F(StringsTest, TextsWrapToAPixelWidthAtWordBoundaries) {
  // Expected lines from a model of the wrapping rules.
  struct Case {
    const char* text;
    double width;
    bool newlines, colours;
    std::vector<std::string> lines;
  } const cases[] = {
      {"ab cd", 1000, false, false, {"ab cd "}},
      {"ab cd", 20, false, false, {"ab ", "cd"}},
      {"", 100, false, false, {" "}},
      {"ab ", 100, false, false, {"ab  "}},
      {"ab\ncd", 1000, true, false, {"ab", "cd"}},
      {"ab\ncd", 1000, false, false, {"ab\ncd "}},
      {"ab\n\ncd", 1000, true, false, {"ab", "cd"}},
      {"one two three four", 42, false, false, {"one ", "two ", "three ", "four"}},
      {"x\\\vABCy", 1000, false, false, {"x\\\vABCy "}},
      {"aa \vABCb cc dd ee ff", 54, false, true, {"aa \vABCb", "\vABC cc dd ", "\vABCee ff"}},
      {"aa \vABCb cc dd ee ff", 54, false, false, {"aa \vABCb", " cc dd ", "ee ff"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lines(Script("split_text_strings", {V(c.text), V(c.width), V(c.newlines), V(c.colours)})), c.lines)
        << c.text << " / " << c.width;
  // Missing or undefined mode arguments are false.
  EXPECT_EQ(Lines(Script("split_text_strings", {V("ab\ncd"), V(1000.0)})), (std::vector<std::string>{"ab\ncd "}));
  EXPECT_EQ(Lines(Script("split_text_strings", {V("ab\ncd"), V(1000.0), V(), V()})),
            (std::vector<std::string>{"ab\ncd "}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(StringsTest, CompressCutsToTheWidthAndEndsWithDots) {
  EXPECT_EQ(Call("string_compress", {V("hello world"), V(66.0)}), "hello world");
  EXPECT_EQ(Call("string_compress", {V("hello world"), V(100.0)}), "hello world");
  EXPECT_EQ(Call("string_compress", {V("hello world"), V(36.0)}), "hel...");
  EXPECT_EQ(Call("string_compress", {V("hello world"), V(40.0)}), "hel...");
  EXPECT_EQ(Call("string_compress", {V(12345.0), V(24.0)}), "1...");
  EXPECT_EQ(Call("string_compress", {V("abcd"), V(24.0)}), "abcd");
  // A width below that of the dots ends without looping forever.
  EXPECT_EQ(Call("string_compress", {V("abcd"), V(6.0)}), "...");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(StringsTest, ColourTagsAndSurroundingSpacesAreRemoved) {
  const std::pair<const char*, const char*> tags[] = {
      {"\vABCword", "word"}, {"ab\vX", "ab"}, {"a\vXYZb\vQRSc", "abc"}, {"plain", "plain"}, {"", ""},
  };
  for (const auto& [text, expected] : tags) EXPECT_EQ(Call("string_remove_colortags", {V(text)}), expected) << text;
  const std::pair<const char*, const char*> spaces[] = {
      {"  a b  ", "a b"}, {"   ", ""}, {"\ta \t", "\ta \t"}, {" \t x ", "\t x"}, {"", ""}, {"x", "x"},
  };
  for (const auto& [text, expected] : spaces)
    EXPECT_EQ(Call("string_remove_surrounding_spaces", {V(text)}), expected) << "[" << text << "]";
}

TEST_F(StringsTest, NewlinesSplitIntoLinesAndLongerStringsSortFirst) {
  EXPECT_EQ(Lines(Script("string_split_into_array_by_newlines", {V("a\n\nb")})),
            (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Lines(Script("string_split_into_array_by_newlines", {V("a\n")})), (std::vector<std::string>{"a"}));
  const V none = Script("string_split_into_array_by_newlines", {V("")});
  EXPECT_TRUE(static_cast<bool>(Builtin("is_array", {none})));
  EXPECT_EQ(Lines(none), std::vector<std::string>{});

  EXPECT_EQ(Script("sort_string_length", {V("abc"), V("a")}).Num(), -2);
  EXPECT_EQ(Script("sort_string_length", {V("ab"), V("cd")}).Num(), 0);
  V words;
  words[0] = V("bb");
  words[1] = V("a");
  words[2] = V("ccc");
  Builtin("array_sort", {words, Global("sort_string_length")});
  EXPECT_EQ(Lines(words), (std::vector<std::string>{"ccc", "bb", "a"}));
}

TEST_F(StringsTest, SecondsPrintAsMinutesAndSeconds) {
  const std::pair<V, const char*> cases[] = {
      {V(0), "0:00"},     {V(9.0), "0:09"},      {V(10.0), "0:10"},  {V(65), "1:05"},   {V(65.0), "1:05"},
      {V(600.0), "10:00"}, {V(3600), "60:00"},  {V(5.25), "0:05.25"}, {V(59.5), "0:59.50"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(Call("minute_seconds_string", {t}), text) << text;
}

TEST_F(StringsTest, EveryOccurrenceOfAValueLeavesTheList) {
  V list = Builtin("ds_list_create", {});
  for (double v : {1, 2, 1, 3, 1}) Builtin("ds_list_add", {list, V(v)});
  Script("remove_ds_list_element", {list, V(1.0)});
  Script("remove_ds_list_element", {list, V(9.0)});
  ASSERT_EQ(Builtin("ds_list_size", {list}).Num(), 2);
  EXPECT_EQ(Builtin("ds_list_find_value", {list, V(0)}).Num(), 2);
  EXPECT_EQ(Builtin("ds_list_find_value", {list, V(1)}).Num(), 3);
  V empty = Builtin("ds_list_create", {});
  Script("remove_ds_list_element", {empty, V(1.0)});
  EXPECT_EQ(Builtin("ds_list_size", {empty}).Num(), 0);
}

TEST_F(StringsTest, TypedNumbersAreReadOrRefusedWithTheEmptyString) {
  const std::pair<const char*, double> numbers[] = {{"12", 12}, {" 1 2", 12}, {"3.5", 3.5}, {"007", 7}};
  for (const auto& [text, value] : numbers) EXPECT_EQ(Script("try_real", {V(text)}).Num(), value) << text;
  for (const char* refused : {"", "   ", "-1", "1a", "+2", "..."}) {
    const V r = Script("try_real", {V(refused)});
    EXPECT_EQ(Text(r), "") << "[" << refused << "]";
  }
  // Full stops alone pass the character test but spell no number: the
  // conversion's error is caught.
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("unable to convert string"), std::string::npos) << Reports()[0];
}

}  // namespace
