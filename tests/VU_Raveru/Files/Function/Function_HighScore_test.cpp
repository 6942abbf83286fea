// The high-score builtins: lazy loading, clearing and the name of an empty place.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_HighScore.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Graphics_API/Graphics_Null.h"
#include "VU_Raveru/Files/Support/HighScore.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

namespace {

class HighScoreBuiltinTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    if (Function_FindBuiltin("highscore_add") < 0) HighScore_AddBuiltins();
    HighScore_Free();
    ASSERT_TRUE(Directory_Create(Save().c_str()));
  }
  void TearDown() override {
    HighScore_Free();
    FileSandbox::TearDown();
  }

  static RValue Call(const char* name, std::vector<RValue> args) {
    TRoutine routine = g_pBuiltinFunctions[Function_FindBuiltin(name)].m_pFunction;
    RValue result = testvalues::Undef();
    routine(&result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    for (RValue& a : args) RValue_Destroy(&a);
    return result;
  }
  static RValue Text(const char* text) {
    RValue v = testvalues::Undef();
    RValue_SetString(&v, text);
    return v;
  }
  static std::string NameAt(double place) {
    RValue r = Call("highscore_name", {testvalues::Real(place)});
    std::string s = RValue_GetStringOrEmpty(&r);
    RValue_Destroy(&r);
    return s;
  }
  static double ValueAt(double place) { return Call("highscore_value", {testvalues::Real(place)}).val; }
};

TEST_F(HighScoreBuiltinTest, FirstUseLoadsTheFile) {
  HighScore_Reset();
  HighScore_Add("Zed", 77);
  HighScore_Save();
  HighScore_Free();
  HighScore_Reset();  // start of the next run
  EXPECT_EQ(NameAt(1), "Zed");
  EXPECT_EQ(ValueAt(1), 77);
  EXPECT_EQ(NameAt(2), "<nobody>");
  EXPECT_EQ(NameAt(0), "");
  EXPECT_EQ(ValueAt(11), 0);
  Call("highscore_add", {Text("Amy"), testvalues::Real(80)});
  EXPECT_EQ(NameAt(1), "Amy");
  EXPECT_EQ(NameAt(2), "Zed");
}

TEST_F(HighScoreBuiltinTest, ClearDoesNotReadAndIsNotSaved) {
  WriteText(Save() + "hiscore.dat", "keep me");
  HighScore_Reset();
  Call("highscore_clear", {});
  EXPECT_EQ(g_fHighScoreLoaded, 1);
  EXPECT_EQ(NameAt(1), "<nobody>");
  HighScore_Save();  // end of the run
  EXPECT_EQ(ReadText(Save() + "hiscore.dat"), "keep me");
}

TEST_F(HighScoreBuiltinTest, DrawPlacesNamesLeftAndScoresEndingAtTheRight) {
  if (Function_FindBuiltin("draw_highscore") < 0) HighScore_AddBuiltins();
  for (auto [name, score] : {std::pair<const char*, double>{"ann", 120}, {"bo", 7}}) {
    RValue added = Call("highscore_add", {Text(name), testvalues::Real(score)});
    RValue_Destroy(&added);
  }
  NullDraw_Clear();
  RValue r = Call("draw_highscore", {testvalues::Real(10), testvalues::Real(100), testvalues::Real(300),
                                     testvalues::Real(205)});
  RValue_Destroy(&r);
  ASSERT_EQ(NullDraw_TextCount(), 20);
  struct Row {
    int place;
    const char* name;
    const char* score;
  } rows[] = {{1, "ann", "120"}, {2, "bo", "7"}, {10, nullptr, "0"}};
  for (const Row& row : rows) {
    const NullDrawText* name = NullDraw_Text((row.place - 1) * 2);
    const NullDrawText* score = NullDraw_Text((row.place - 1) * 2 + 1);
    const float y = 100.0f + (row.place - 1) * 10.0f;  // (205 - 100) / 10 = 10
    if (row.name) EXPECT_STREQ(name->text, row.name);
    EXPECT_FLOAT_EQ(name->x, 10.0f);
    EXPECT_FLOAT_EQ(name->y, y);
    EXPECT_STREQ(score->text, row.score);
    EXPECT_FLOAT_EQ(score->x, 300.0f - Text_Width(row.score, -1, -1, 0));
    EXPECT_FLOAT_EQ(score->y, y);
  }
}

}  // namespace
