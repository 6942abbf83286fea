// The video builtins on a system where no player can be opened.
#include <gtest/gtest.h>

#include <string>

#include "VU_Raveru/Files/Code/RefArray.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Function/Function_Video.h"
#include "VU_Raveru/Files/Graphics_API/VideoPlayer_Null.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"
#include "tests/support/Values.h"

namespace {

class VideoBuiltinTest : public FileSandbox {
 protected:
  void SetUp() override {
    FileSandbox::SetUp();
    Run_MarkMainThread();
    VideoPlayer_Reset();
    Function_Free();
    Video_AddBuiltins();
  }
  static RValue Call(const char* name, int argc = 0, RValue* args = nullptr) {
    int32_t index = Function_FindBuiltin(name);
    EXPECT_GE(index, 0) << name;
    RValue result = testvalues::Undef();
    if (index >= 0) g_pBuiltinFunctions[index].m_pFunction(&result, nullptr, nullptr, argc, args);
    return result;
  }
  static double Real(const char* name, double argument) {
    RValue arg = testvalues::Real(argument);
    RValue r = Call(name, 1, &arg);
    EXPECT_EQ(RValue_Kind(&r), static_cast<uint32_t>(VALUE_REAL)) << name;
    return r.val;
  }
  static double Real(const char* name) {
    RValue r = Call(name);
    EXPECT_EQ(RValue_Kind(&r), static_cast<uint32_t>(VALUE_REAL)) << name;
    return r.val;
  }
  static void ExpectNoPlayerAnswers() {
    EXPECT_EQ(Real("video_get_status"), 0);
    EXPECT_EQ(Real("video_get_volume"), 1);
    EXPECT_EQ(Real("video_get_duration"), 0);
    EXPECT_EQ(Real("video_get_position"), 0);
    EXPECT_EQ(Real("video_get_format"), 0);
    EXPECT_EQ(Real("video_is_looping"), 0);
  }
  static void ExpectDrawGivesNoFrame() {
    RValue r = Call("video_draw");
    ASSERT_EQ(RValue_Kind(&r), static_cast<uint32_t>(VALUE_ARRAY));
    ASSERT_EQ(RefArray_GetLength(r.pArr), 3);
    RValue* e = RValue_ArrayElementPtr(&r, 0);
    EXPECT_EQ(RValue_Kind(e), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(e->val, -1);
    for (int i = 1; i <= 2; ++i) {
      RValue* s = RValue_ArrayElementPtr(&r, i);
      EXPECT_EQ(RValue_Kind(s), static_cast<uint32_t>(VALUE_REF));
      EXPECT_EQ(s->v64, testvalues::Ref(0x8000004, -1).v64);
    }
    RValue_Destroy(&r);
  }
};

TEST_F(VideoBuiltinTest, RegisteredInOrderWithTheirCounts) {
  const struct { const char* name; int32_t count; } rows[] = {
      {"video_open", 1},         {"video_close", 0},        {"video_draw", 0},          {"video_set_volume", 1},
      {"video_pause", 0},        {"video_resume", 0},       {"video_enable_loop", 1},   {"video_seek_to", 1},
      {"video_get_duration", 0}, {"video_get_position", 0}, {"video_get_status", 0},    {"video_get_format", 0},
      {"video_is_looping", 0},   {"video_get_volume", 0},
  };
  int32_t first = Function_FindBuiltin("video_open");
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(Function_FindBuiltin(rows[i].name), first + i) << rows[i].name;
    EXPECT_EQ(g_pBuiltinFunctions[first + i].m_argumentCount, rows[i].count) << rows[i].name;
  }
}

TEST_F(VideoBuiltinTest, WithoutPlayerEveryBuiltinAnswersItsDefault) {
  ExpectNoPlayerAnswers();
  for (const char* name : {"video_close", "video_pause", "video_resume"}) EXPECT_EQ(Real(name), 0) << name;
  for (const char* name : {"video_set_volume", "video_enable_loop", "video_seek_to"}) EXPECT_EQ(Real(name, 1), 0);
  // Setting loop and volume without a player changes nothing.
  ExpectNoPlayerAnswers();
  ExpectDrawGivesNoFrame();
  ExpectDrawGivesNoFrame();
  EXPECT_EQ(Texts(), "");
}

TEST_F(VideoBuiltinTest, OpenFailsOnceWithItsTextsAndLeavesNoPlayer) {
  RValue name = testvalues::Undef();
  RValue_SetString(&name, "nowhere.mp4");
  RValue r = Call("video_open", 1, &name);
  EXPECT_EQ(r.val, 0);
  // A name not shipped is passed on as it is; the player cannot be made.
  EXPECT_EQ(Texts(),
            "Unable to find file in bundle, passing to video open as-is\n"
            "Unable to load mfplat.dll, disabling video playback\n");
  ExpectNoPlayerAnswers();
  ExpectDrawGivesNoFrame();

  // Video stays off for the run.
  Texts().clear();
  r = Call("video_open", 1, &name);
  EXPECT_EQ(r.val, 0);
  EXPECT_EQ(Texts(), "Unable to find file in bundle, passing to video open as-is\n");
  ExpectNoPlayerAnswers();
  RValue_Destroy(&name);
}

}  // namespace
