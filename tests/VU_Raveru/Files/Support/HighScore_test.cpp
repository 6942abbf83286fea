#include <gtest/gtest.h>

#include <string>

#include "VU_Raveru/Files/Support/HighScore.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

class HighScoreTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    HighScore_Free();
    HighScore_Reset();
    ASSERT_TRUE(Directory_Create(Save().c_str()));
  }
  void TearDown() override {
    HighScore_Free();
    FileSandbox::TearDown();
  }
  static std::string Name(int32_t place) {
    const char* n = HighScore_GetName(place);
    return n ? n : "<absent>";
  }
  static std::string Le(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
    return s;
  }
  // A file with the given entries (name, score) followed by nameless zeros.
  static std::string File(const std::string& entries, int32_t count) {
    std::string body = entries;
    for (int i = count; i < 10; ++i) body += Le(0) + Le(0);
    return "HISC" + Le(static_cast<int32_t>(8 + body.size())) + body;
  }
};

TEST_F(HighScoreTest, ResetGivesTheDefaultNameAndZero) {
  for (int32_t place = 1; place <= 10; ++place) {
    EXPECT_EQ(Name(place), "<nobody>");
    EXPECT_EQ(HighScore_GetValue(place), 0);
  }
  EXPECT_EQ(HighScore_GetName(0), nullptr);
  EXPECT_EQ(HighScore_GetValue(11), 0);
}

TEST_F(HighScoreTest, AddsInOrderWithEqualScoresKeptAhead) {
  HighScore_Add("ignored", 0);  // no better than the ten zeros
  EXPECT_EQ(g_fHighScoreChanged, 0);
  HighScore_Add("a", 5);
  HighScore_Add("b", 10);
  HighScore_Add("c", 10);
  EXPECT_EQ(g_fHighScoreChanged, 1);
  EXPECT_EQ(Name(1), "b");
  EXPECT_EQ(Name(2), "c");
  EXPECT_EQ(Name(3), "a");
  EXPECT_EQ(HighScore_GetValue(3), 5);
  EXPECT_EQ(Name(4), "<nobody>");
  for (int i = 0; i < 7; ++i) HighScore_Add("f", 20 + i);
  EXPECT_EQ(Name(10), "a");  // a full table
  HighScore_Add("low", 1);   // lower than all ten: ignored
  EXPECT_EQ(Name(10), "a");
  HighScore_Add("high", 100);  // pushes place 10 out
  EXPECT_EQ(Name(1), "high");
  EXPECT_EQ(Name(10), "c");
}

TEST_F(HighScoreTest, SaveWritesTheFileLayout) {
  HighScore_Add("abcde", 7);
  HighScore_Add("", -0);  // no better: ignored
  HighScore_Save();
  EXPECT_EQ(g_fHighScoreChanged, 0);
  std::string expected = Le(5) + "abcde" + std::string(3, '\xF0') + Le(7);
  for (int i = 1; i < 10; ++i) expected += Le(8) + "<nobody>" + Le(0);
  expected = "HISC" + Le(static_cast<int32_t>(8 + expected.size())) + expected;
  EXPECT_EQ(ReadText(Save() + "hiscore.dat"), expected);
}

TEST_F(HighScoreTest, AResetAloneOrAClearIsNotSaved) {
  WriteText(Save() + "hiscore.dat", "old");
  HighScore_Reset();
  HighScore_Save();
  EXPECT_EQ(ReadText(Save() + "hiscore.dat"), "old");
}

TEST_F(HighScoreTest, LoadsAFileAndNamelessEntriesKeepTheirScores) {
  HighScore_Add("", 42);
  HighScore_Add("Ann", 30);
  HighScore_Save();

  HighScore_Free();
  HighScore_EnsureLoaded();  // the next run
  EXPECT_EQ(Name(1), "<absent>");
  EXPECT_EQ(HighScore_GetValue(1), 42);
  EXPECT_EQ(Name(2), "Ann");
  EXPECT_EQ(HighScore_GetValue(2), 30);

  HighScore_Add("Bo", 35);
  HighScore_Save();
  HighScore_Free();
  HighScore_EnsureLoaded();
  EXPECT_EQ(HighScore_GetValue(1), 42);  // still there after a second save
  EXPECT_EQ(Name(2), "Bo");
  EXPECT_EQ(HighScore_GetValue(3), 30);
}

TEST_F(HighScoreTest, RefusedOrDamagedFilesLeaveWhatTheyCannotRead) {
  const struct { std::string file; const char* first; int32_t score; const char* second; } cases[] = {
      {"NOPE" + Le(8) + Le(1) + "x" + std::string(3, '\xF0') + Le(9), "<nobody>", 0, "<nobody>"},
      {"HISC" + Le(1000) + Le(1) + "x" + std::string(3, '\xF0') + Le(9), "<nobody>", 0, "<nobody>"},
      // A name longer than 256 stops the reading at that entry.
      {File(Le(1) + "x" + std::string(3, '\xF0') + Le(9) + Le(300) + Le(1), 2), "x", 9, "<nobody>"},
      {File(Le(1) + "x" + std::string(3, '\xF0') + Le(9) + Le(-4) + Le(1), 2), "x", 9, "<nobody>"},
      // A file cut inside the second entry.
      {"HISC" + Le(22) + Le(1) + "x" + std::string(3, '\xF0') + Le(9) + Le(2) + "yz", "x", 9, "<nobody>"},
  };
  for (const auto& c : cases) {
    HighScore_Free();
    HighScore_Reset();
    WriteText(Save() + "hiscore.dat", c.file);
    HighScore_Load();
    EXPECT_EQ(Name(1), c.first);
    EXPECT_EQ(HighScore_GetValue(1), c.score);
    EXPECT_EQ(Name(2), c.second);
    EXPECT_EQ(g_fHighScoreChanged, 0);
  }
}

}  // namespace
