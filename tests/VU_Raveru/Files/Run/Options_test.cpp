#include "VU_Raveru/Files/Run/Options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Conversions.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/RValue.h"
#include "VU_Raveru/Files/IO/IniFile.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"

namespace {

// A data file that is only an options chunk followed by its texts.
struct OptionsFile {
  std::vector<uint8_t> bytes;

  OptionsFile(int32_t marker, uint64_t flags, const std::vector<std::pair<std::string, std::string>>& constants,
              uint32_t colour = 0x123456) {
    const uint32_t n = static_cast<uint32_t>(constants.size());
    bytes.assign(64 + 8 * n, 0);
    Put32(0, static_cast<uint32_t>(marker));
    Put32(4, 2);
    memcpy(&bytes[8], &flags, 8);
    Put32(20, colour);
    Put32(60, n);
    for (uint32_t i = 0; i < n; ++i) {
      Put32(64 + 8 * i, AddText(constants[i].first));
      Put32(68 + 8 * i, AddText(constants[i].second));
    }
  }
  void Put32(size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
  uint32_t AddText(const std::string& s) {
    const uint32_t at = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), s.begin(), s.end());
    bytes.push_back(0);
    return at;
  }
  bool Load() { return Options_LoadChunk(bytes.data(), static_cast<uint32_t>(bytes.size()), bytes.data(), bytes.size()); }
};

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager::Init();
    Options_ResetChunk();
  }
  void TearDown() override { Options_ResetChunk(); }
};

constexpr uint64_t Bit(int n) { return 1ull << n; }

TEST_F(OptionsTest, ChunkFlagsSetTheRuntimeSwitches) {
  struct Case {
    uint64_t flags;
    bool copyOnWrite, strict, methodOtherIsSelf, abortOnError, fullScreen, showCursor;
    uint8_t limitsOff;
  } cases[] = {
      {0, false, true, true, false, false, false, 0},
      {Bit(29), true, true, true, false, false, false, 0},
      {Bit(31), false, false, true, false, false, false, 0},
      {Bit(32), false, true, false, false, false, false, 0},
      {Bit(21) | Bit(0) | Bit(4), false, true, true, true, true, true, 0},
      {Bit(28), false, true, true, false, false, false, 1},
  };
  for (const Case& c : cases) {
    OptionsFile file(-1, c.flags, {});
    EXPECT_TRUE(file.Load());
    EXPECT_EQ(g_fCopyOnWrite, c.copyOnWrite) << c.flags;
    EXPECT_EQ(g_fStrictNumberParsing, c.strict) << c.flags;
    EXPECT_EQ(g_fMethodCallOtherIsSelf, c.methodOtherIsSelf) << c.flags;
    EXPECT_EQ(g_fAbortOnError, c.abortOnError) << c.flags;
    EXPECT_EQ(g_fOptionFullScreen, c.fullScreen) << c.flags;
    EXPECT_EQ(g_fOptionShowCursor, c.showCursor) << c.flags;
    EXPECT_EQ(g_fPathLimitsOff, c.limitsOff) << c.flags;
    EXPECT_EQ(g_OptionColour, 0x123456u);
  }
  // Live-wallpaper mode keeps the path limits on; a window run ignores
  // full screen.
  g_fWallpaper = true;
  g_fGameRunInAWindow = true;
  OptionsFile file(-1, Bit(28) | Bit(0), {});
  file.Load();
  EXPECT_EQ(g_fPathLimitsOff, 0);
  EXPECT_FALSE(g_fOptionFullScreen);
  g_fWallpaper = false;
  g_fGameRunInAWindow = false;
}

TEST_F(OptionsTest, SpecialConstantsApplyAndOnlyTheRestAreKept) {
  OptionsFile specials(-1, 0, {{"@@SleepMargin", "4"}, {"@@DrawColour", "0xff00ff"}});
  specials.Load();
  EXPECT_EQ(g_SleepMargin, 4);
  EXPECT_EQ(g_DefaultDrawColour, 0xff00ff);
  EXPECT_EQ(g_OptionConstantCount, 0);

  OptionsFile mixed(-1, 0,
                    {{"@@VersionMajor", "3"}, {"name", "value"}, {"@@SleepMargin", "-2"}, {"@@VersionRevision", "77"}});
  mixed.Load();
  EXPECT_EQ(g_SleepMargin, 0);
  EXPECT_EQ(g_GameVersion[0], 3);
  EXPECT_EQ(g_GameVersion[3], 77);
  ASSERT_EQ(g_OptionConstantCount, 3);
  EXPECT_STREQ(g_ppOptionConstantNames[1], "name");
  EXPECT_STREQ(g_ppOptionConstantValues[1], "value");

  // A non-negative marker reads nothing: the constants stay.
  OptionsFile old(0, Bit(31), {{"other", "x"}});
  old.Load();
  EXPECT_EQ(g_OptionConstantCount, 3);
  EXPECT_TRUE(g_fStrictNumberParsing);

  Options_ResetChunk();
  EXPECT_EQ(g_OptionConstantCount, 0);
  EXPECT_EQ(g_ppOptionConstantNames, nullptr);
}

TEST_F(OptionsTest, ConstantsOutsideTheFileAreSkipped) {
  OptionsFile file(-1, 0, {{"good", "1"}, {"bad", "2"}});
  file.Put32(64 + 8 + 4, 0xFFFFFF00u);  // value text of the second pair
  file.bytes.pop_back();                // and the last text no longer ends
  file.Load();
  ASSERT_EQ(g_OptionConstantCount, 1);
  EXPECT_STREQ(g_ppOptionConstantNames[0], "good");
  OptionsFile huge(-1, 0, {});
  huge.Put32(60, 0x7fffffff);  // count beyond the chunk
  EXPECT_TRUE(huge.Load());
  EXPECT_EQ(g_OptionConstantCount, 0);
}

TEST_F(OptionsTest, ResetGivesTheDefaults) {
  OptionsFile file(-1, Bit(15) | Bit(21), {{"k", "v"}}, 0);
  file.Load();
  g_fShowErrorDialog = false;  // -noerrors
  Options_ResetChunk();
  EXPECT_TRUE(g_fShowErrorDialog);
  EXPECT_TRUE(g_fOptionShowCursor);
  EXPECT_TRUE(g_fOptionAltEnterFullScreen);
  EXPECT_FALSE(g_fOptionPauseWhenInactive);
  EXPECT_FALSE(g_fAbortOnError);
  EXPECT_EQ(g_OptionColour, 0xffffffu);
  EXPECT_EQ(g_OptionConstantCount, 0);
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

TEST_F(OptionsTest, OptionsIniKeys) {
  IniFile ini;
  ini.ParseText(
      "[Windows]\nSleepMargin=-5\nVertexBufferMethod=2\nAlternateSyncMethod=1\n"
      "[one]\nPreGraphicsInitFile=first.so\n"
      "[DEFAULT]\nDebug=1\nTrace=0\nOrientPortrait=False\nOrientLandscape=0\nOrientPortraitFlipped=True\n"
      "OrientLandscapeFlipped=7\n"
      "[two]\nPreGraphicsInitArg=arg2\nPreGraphicsInitFile=second.so\n");
  g_pPreGraphicsCall = [](const char* library, const char* exportName, const char* argument) {
    Calls().push_back(std::string(library) + "|" + exportName + "|" + argument);
  };
  g_SleepMargin = 10;
  Options_ReadPreGraphics(&ini);
  EXPECT_EQ(g_SleepMargin, 0);
  EXPECT_EQ(g_VertexBufferMethod, 2);
  EXPECT_EQ(g_AlternateSyncMethod, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"first.so|PreGraphicsInitialisation|",
                                               "second.so|PreGraphicsInitialisation|arg2"}));
  Options_ReadDefaults(&ini);
  EXPECT_TRUE(g_fDebugOverlay);
  EXPECT_EQ(g_DebugOverlayMask, 0x40000002u);
  EXPECT_FALSE(g_fCallTrace);
  EXPECT_EQ(g_OptionsOrientations[0], 0);
  EXPECT_EQ(g_OptionsOrientations[1], 1);
  EXPECT_EQ(g_OptionsOrientations[2], 0);
  EXPECT_EQ(g_OptionsOrientations[3], 1);

  // With the command-line counterparts given, the Windows keys stay unread.
  g_fCommandLineSleepMargin = true;
  g_fCommandLineVertexBufferMethod = true;
  g_SleepMargin = 10;
  g_VertexBufferMethod = 0;
  Options_ReadPreGraphics(&ini);
  EXPECT_EQ(g_SleepMargin, 10);
  EXPECT_EQ(g_VertexBufferMethod, 0);
  g_fCommandLineSleepMargin = false;
  g_fCommandLineVertexBufferMethod = false;
  g_pPreGraphicsCall = nullptr;
  Options_ReadPreGraphics(nullptr);
}

}  // namespace
