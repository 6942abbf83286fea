// One value per line in text files, and version texts compared as numbers.
#include <string>

#include "support/GameFolders.h"

namespace {

class TextFileTest : public GameFoldersTest {
 protected:
  V Open(const std::string& text) {
    Write(Game() + "/lines.txt", text);
    return Builtin("file_text_open_read", {V("lines.txt")});
  }
  static V Newer(const char* version) { return Script("game_version_is_newer", {V(version)}); }
};

TEST_F(TextFileTest, LineReadsTakeOneValueAndMoveToTheNextLine) {
  V f = Open("12 apples\n\n\n  7.5\nnot a number\n\nlast");
  EXPECT_EQ(Script("file_text_read_realln", {f}).Num(), 12);
  EXPECT_EQ(Script("file_text_read_realln", {f}).Num(), 7.5);  // blank lines skipped
  EXPECT_EQ(Script("file_text_read_realln", {f}).Num(), 0);
  EXPECT_EQ(Text(Script("file_text_read_stringln", {f})), "");
  EXPECT_EQ(Text(Script("file_text_read_stringln", {f})), "last");
  EXPECT_TRUE(static_cast<bool>(Builtin("file_text_eof", {f})));
  Builtin("file_text_close", {f});

  V g = Open("one\r\ntwo\n");
  EXPECT_EQ(Text(Script("file_text_read_stringln", {g})), "one");
  EXPECT_EQ(Text(Script("file_text_read_stringln", {g})), "two");
  Builtin("file_text_close", {g});
  EXPECT_TRUE(Reports().empty());
}

// Each value in its text form on a line of its own (the engine's text
// writer ends a line with CR LF).
TEST_F(TextFileTest, WrittenValuesTakeOneLineEach) {
  V f = Builtin("file_text_open_write", {V("out.txt")});
  Script("file_text_write_line", {f, V(3)});
  Script("file_text_write_line", {f, V("a \"b\"")});
  Script("file_text_write_line", {f, V(2.5)});
  Script("file_text_write_line", {f, V("")});
  Builtin("file_text_close", {f});
  EXPECT_EQ(Read(Save() + "out.txt"), "3\r\na \"b\"\r\n2.50\r\n\r\n");
  V g = Builtin("file_text_open_read", {V("out.txt")});
  for (const char* line : {"3", "a \"b\"", "2.50", ""}) EXPECT_EQ(Text(Script("file_text_read_stringln", {g})), line);
  EXPECT_TRUE(static_cast<bool>(Builtin("file_text_eof", {g})));
  Builtin("file_text_close", {g});
  EXPECT_TRUE(Reports().empty());
}

TEST_F(TextFileTest, VersionsJoinTheirDigitsAndCountALastLetter) {
  const std::pair<const char*, double> numbers[] = {
      {"0.7.8b", 78.2}, {"0.7.8", 78}, {"0.7.8h", 78.8}, {"0.7.8a", 78.1}, {"0.7.8i", 78},
      {"0.7.8B", 78},   {"0.7.10", 710}, {"0.8", 8},     {"0.7.9", 79},
  };
  for (const auto& [text, number] : numbers)
    EXPECT_NEAR(Script("version_code_string_into_real", {V(text)}).Num(), number, 1e-9) << text;

  SetGlobal("game_version", V("0.7.8b"));
  const std::pair<const char*, bool> newer[] = {
      {"0.7.8b", true}, {"0.7.8", true}, {"0.7.8c", false}, {"0.7.10", false}, {"0.8", true}, {"0.7.9", false},
  };
  for (const auto& [text, expected] : newer) EXPECT_EQ(static_cast<bool>(Newer(text)), expected) << text;
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
