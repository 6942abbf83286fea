// The command line: tokens, the argument list and the option table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Call.h"
#include "VU_Raveru/Files/Code/Code_Load.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/GC_Schedule.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Run/Run_State.h"
#include "VU_Raveru/Files/Run/Run_Thread.h"
#include "VU_Raveru/Files/Sound/Audio_Null.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Window_Crash.h"

namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryManager::Init();
    if (g_pGameFileName) MemoryManager::Free(g_pGameFileName);
    g_pGameFileName = nullptr;
  }
  static void Parse(const char* line) {
    ::testing::internal::CaptureStdout();
    CommandLine_Parse(line);
    ::testing::internal::GetCapturedStdout();
  }
  static std::vector<std::string> Arguments() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < g_ArgumentCount; ++i) out.emplace_back(g_ArgumentList[i]);
    return out;
  }
};

struct OptionCase {
  const char* line;
  bool (*check)();
};

const OptionCase kOptionCases[] = {
    {"dru -debug", [] { return g_fDebugOverlay && g_DebugOverlayMask == 0x40000002u; }},
    {"dru -trace", [] { return g_fCallTrace; }},
    {"dru -vmtrace", [] { return g_fVMTrace; }},
    {"dru -ext", [] { return g_fExtensionCallsOff; }},
    {"dru -noerrors", [] { return !g_fShowErrorDialog; }},
    {"dru -oldexec", [] { return g_fOldExec; }},
    {"dru -noaudio", [] { return g_fNoAudio; }},
    {"dru -inawindow", [] { return g_fGameRunInAWindow; }},
    {"dru -minidump", [] { return g_fMiniDump && !g_fFullMiniDump; }},
    {"dru -fullminidump", [] { return g_fMiniDump && g_fFullMiniDump; }},
    {"dru -outputdebugstring", [] { return g_fOutputDebugString; }},
    {"dru -minidumpdir dumps", [] { return g_pMiniDumpDir && strcmp(g_pMiniDumpDir, "dumps") == 0; }},
    {"dru -game g.win", [] { return g_pGameFileName && strcmp(g_pGameFileName, "g.win") == 0; }},
    {"dru -exit caller.win", [] { return g_pExitGameFile && strcmp(g_pExitGameFile, "caller.win") == 0; }},
    {"dru -record rec.bin", [] { return g_fRecordInput && !g_fPlaybackInput && !strcmp(g_pRecordFileName, "rec.bin"); }},
    {"dru -audiodebug", [] { return g_fDebugOverlay && g_DebugOverlayMask == 0x40000010u; }},
    {"dru -networkdebug", [] { return g_fNetworkDebug; }},
    {"dru -playback p.bin", [] { return g_fPlaybackInput && !g_fRecordInput && !strcmp(g_pRecordFileName, "p.bin"); }},
    {"dru -output out.txt", [] { return g_fOutputFileEnabled && !strcmp(g_pOutputFileName, "out.txt"); }},
    {"dru -debugoutput dbg.txt", [] { return g_fDebugOutputFileEnabled && !strcmp(g_pDebugOutputFileName, "dbg.txt"); }},
    {"dru -headless", [] { return g_fHeadless && !GC_IsEnabled() && g_fMiniDump && !g_fFullMiniDump; }},
    {"dru -profiledump prof.txt 120", [] { return g_pProfileDumpFile && !strcmp(g_pProfileDumpFile, "prof.txt") && g_ProfileDumpFrames == 120; }},
    {"dru -sleepmargin 3", [] { return g_SleepMargin == 3 && g_fCommandLineSleepMargin; }},
    {"dru -multivb", [] { return g_fCommandLineVertexBufferMethod; }},
    {"dru -novb", [] { return g_fCommandLineVertexBufferMethod; }},
    {"dru -manualvsync", [] { return g_fCommandLineSyncMethod; }},
    {"dru -nodirectinput", [] { return g_fNoDirectInput; }},
    {"dru -wallpaper", [] { return g_fWallpaper; }},
    {"dru -monitor span", [] { return g_MonitorIndex == MONITOR_SPAN; }},
    {"dru -monitor main", [] { return g_MonitorIndex == MONITOR_MAIN; }},
    {"dru -monitor 2", [] { return g_MonitorIndex == 2; }},
    {"dru -monitor 0", [] { return g_MonitorIndex == 0; }},
    {"dru -monitor left", [] { return g_MonitorIndex == 0; }},
};

TEST_F(CommandLineTest, EachOptionSetsItsSwitchAndParsingAgainResetsIt) {
  for (const OptionCase& c : kOptionCases) {
    Parse("dru");
    if (g_pGameFileName) MemoryManager::Free(g_pGameFileName);
    g_pGameFileName = nullptr;
    // -monitor main is the default itself.
    if (strcmp(c.line, "dru -monitor main") != 0 && strcmp(c.line, "dru -monitor 0") != 0 &&
        strcmp(c.line, "dru -monitor left") != 0 && strcmp(c.line, "dru -game g.win") != 0 &&
        strcmp(c.line, "dru -exit caller.win") != 0) {
      EXPECT_FALSE(c.check()) << c.line << " holds before parsing";
    }
    Parse(c.line);
    EXPECT_TRUE(c.check()) << c.line;
  }
}

TEST_F(CommandLineTest, AcceptedOptionsConsumeTheirArgumentsAndChangeNothing) {
  Parse("dru -dir somewhere -xevdebugpath p -software -intel -vanillaGFX -compresstextures -runTest -noaudio");
  // The consumed arguments are not taken for options.
  EXPECT_TRUE(g_fNoAudio);
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"dru", "-dir", "somewhere", "-xevdebugpath", "p", "-software",
                                                   "-intel", "-vanillaGFX", "-compresstextures", "-runTest",
                                                   "-noaudio"}));
  // An argument that looks like an option is still the argument.
  Parse("dru -dir -noaudio");
  EXPECT_FALSE(g_fNoAudio);
}

TEST_F(CommandLineTest, BannerGoesToTheOutputConsole) {
  ::testing::internal::CaptureStdout();
  CommandLine_Parse("dru");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n***************************************\n *     Corvane v2024.14.2.256    *\n"
            "***************************************\n");
}

TEST_F(CommandLineTest, QuotesGroupBlanksAndOnlyToggleQuoting) {
  Parse("dru -game \"C:\\My Games\\data.win\" ab\"c d\"e");
  EXPECT_STREQ(g_pGameFileName, "C:\\My Games\\data.win");
  EXPECT_EQ(Arguments(), (std::vector<std::string>{"dru", "-game", "C:\\My Games\\data.win", "abc de"}));
}

TEST_F(CommandLineTest, ControlCharactersSeparateTokens) {
  Parse("  dru\t-trace\r\n-vmtrace  ");
  EXPECT_TRUE(g_fCallTrace);
  EXPECT_TRUE(g_fVMTrace);
  EXPECT_EQ(g_ArgumentCount, 3);
}

TEST_F(CommandLineTest, OnlyTheProgramName) {
  Parse("dru");
  EXPECT_EQ(Arguments(), std::vector<std::string>{"dru"});
  EXPECT_FALSE(g_fHeadless);
  EXPECT_TRUE(g_fShowErrorDialog);
  EXPECT_EQ(g_MonitorIndex, MONITOR_MAIN);
}

TEST_F(CommandLineTest, OptionsCompareWholeTokensCaseSensitively) {
  Parse("dru -Headless -headlessX headless");
  EXPECT_FALSE(g_fHeadless);
}

TEST_F(CommandLineTest, DebugOnlyWithoutAGameFile) {
  Parse("dru -game a.win -debug");
  EXPECT_FALSE(g_fDebugOverlay);
  // A game found beside the program counts too.
  g_pGameFileName = MemStrDup("/opt/game/data.win");
  Parse("dru -debug");
  EXPECT_FALSE(g_fDebugOverlay);
  MemoryManager::Free(g_pGameFileName);
  g_pGameFileName = nullptr;
  Parse("dru -debug -game a.win");
  EXPECT_TRUE(g_fDebugOverlay);
}

TEST_F(CommandLineTest, LaterFileNamesWin) {
  Parse("dru -game first.win -game second.win");
  EXPECT_STREQ(g_pGameFileName, "second.win");
  Parse("dru -record r.bin -playback p.bin");
  EXPECT_TRUE(g_fRecordInput);
  EXPECT_TRUE(g_fPlaybackInput);
  EXPECT_STREQ(g_pRecordFileName, "p.bin");
}

TEST_F(CommandLineTest, ArgumentListKeepsAtMostAHundredTokens) {
  std::string line = "dru";
  for (int i = 0; i < 150; ++i) line += " t" + std::to_string(i);
  line += " -trace";
  Parse(line.c_str());
  EXPECT_EQ(g_ArgumentCount, ARGUMENT_LIST_CAPACITY);
  EXPECT_STREQ(g_ArgumentList[99], "t98");
  // Tokens past the list are still options.
  EXPECT_TRUE(g_fCallTrace);
}

TEST_F(CommandLineTest, OverlongTokenIsCut) {
  std::string line = "dru " + std::string(5000, 'x') + " -trace";
  Parse(line.c_str());
  ASSERT_EQ(g_ArgumentCount, 3);
  EXPECT_EQ(strlen(g_ArgumentList[1]), (size_t)TOKEN_BUFFER_SIZE - 1);
  EXPECT_TRUE(g_fCallTrace);
}

TEST_F(CommandLineTest, MissingArgumentReadsAsEmpty) {
  Parse("dru -game");
  EXPECT_STREQ(g_pGameFileName, "");
  Parse("dru -profiledump only");
  EXPECT_STREQ(g_pProfileDumpFile, "only");
  EXPECT_EQ(g_ProfileDumpFrames, 0);
}

TEST_F(CommandLineTest, ArgumentsOfTheProcessBecomeOneLine) {
  const char* argv[] = {"./dru", "-game", "my game.win", "", "-headless"};
  char* line = CommandLine_FromArguments(5, const_cast<char**>(argv));
  EXPECT_STREQ(line, "./dru -game \"my game.win\" \"\" -headless");
  Parse(line);
  EXPECT_STREQ(g_pGameFileName, "my game.win");
  EXPECT_TRUE(g_fHeadless);
  MemoryManager::Free(line);
}

}  // namespace
