// The high-score builtins: lazy loading, clearing and the name of an empty place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_HighScore.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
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

}  // namespace
