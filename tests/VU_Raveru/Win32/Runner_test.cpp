// Entry point, start-up sequence, exit codes and the tidy-up of "@" files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"

namespace {

std::string MakeTempDir() {
  char dir[] = "/tmp/dru_runner_XXXXXX";
  EXPECT_NE(mkdtemp(dir), nullptr);
  return dir;
}

std::string WriteDemoGame(const std::string& dir) {
  datafile::DataFileWriter writer;
  datafile::DemoGame_Describe(writer);
  std::string path = dir + "/data.win";
  std::string error;
  EXPECT_TRUE(writer.WriteFile(path.c_str(), &error)) << error;
  return path;
}

int RunMain(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return Runner_Main((int)args.size(), argv.data());
}

// Positions of each line in the output, in order; fails at the first line
// that does not follow the one before.
void ExpectLinesInOrder(const std::string& out, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    size_t found = out.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n--- output:\n" << out;
    at = found + line.size() + 1;
  }
}

TEST(RunnerStartUp, HeadlessRunPrintsTheStartUpLinesAndEndsWithCodeZero) {
  std::string dir = MakeTempDir();
  std::string game = WriteDemoGame(dir);
  ::testing::internal::CaptureStdout();
  // The debug output file makes the silent console's loading trace visible.
  int code = RunMain({"dru", "-game", game, "-headless", "-debugoutput", dir + "/debug.txt"});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  ExpectLinesInOrder(out, {" *     Corvane v2024.14.2.256    *", "Create Error Form", "Get Resolution", "Create Window",
                           "Init Graphics", "GR_D3D_Init()", "Tileset_InitTextures()", "Sprite_InitTextures()",
                           "IO Init", "Process Messages", "Splash!", "Start Frame", "Part Create Textures",
                           "Debug Init Remote Interface", "VM Init", "Create Load Form", "Do The Work",
                           "LoadGameData()", "Variable_Global_Init()", "PrepareGame()", "Run_Start",
                           "**********************************.", "Entering main loop.",
                           "**********************************."});
  // Headless: the loop never runs, and no wallpaper link starts.
  EXPECT_EQ(out.find("Wallpaper Network"), std::string::npos);
}

TEST(RunnerStartUp, OutputConsoleAloneShowsTheMainSteps) {
  std::string dir = MakeTempDir();
  std::string game = WriteDemoGame(dir);
  ::testing::internal::CaptureStdout();
  int code = RunMain({"dru", "-game", game, "-headless"});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  ExpectLinesInOrder(out, {"Variable_Global_Init()", "PrepareGame()", "Run_Start", "Entering main loop."});
  // The silent console stays silent.
  EXPECT_EQ(out.find("Create Error Form"), std::string::npos);
}

// Data structures do not outlive the game: the next game run in this process
// finds none of them, and async_load names none.
TEST(RunnerShutdown, TheGameEndDestroysEveryDataStructure) {
  MemoryManager::Init();
  int32_t maxIndex = 0, size = 0;
  int32_t map = DsMap_CreateWithEntries(0);
  DsList_Create();
  ASSERT_EQ(DsMap_CountUsed(&maxIndex, &size), 1);
  ASSERT_EQ(DsList_CountUsed(&maxIndex, &size), 1);
  g_AsyncLoadMap = map;
  std::string dir = MakeTempDir();
  std::string game = WriteDemoGame(dir);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"dru", "-game", game, "-headless"}), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(DsMap_CountUsed(&maxIndex, &size), 0);
  EXPECT_EQ(DsList_CountUsed(&maxIndex, &size), 0);
  EXPECT_EQ(g_AsyncLoadMap, -1);
}

TEST(RunnerExitCodes, MissingGameFileInAHeadlessRunEndsWithOne) {
  std::string dir = MakeTempDir();
  std::string missing = dir + "/nothing.win";
  EXPECT_EXIT(RunMain({"dru", "-game", missing, "-headless"}), ::testing::ExitedWithCode(1), "");
}

TEST(RunnerExitCodes, NoGameFileAtAllInAHeadlessRunEndsWithOne) {
  EXPECT_EXIT(RunMain({"dru", "-headless"}), ::testing::ExitedWithCode(1), "");
}

TEST(RunnerExitCodes, UnreadableGameFileEndsWithOne) {
  std::string dir = MakeTempDir();
  // A folder cannot be read as a file.
  EXPECT_EXIT(RunMain({"dru", "-game", dir, "-headless"}), ::testing::ExitedWithCode(1), "");
}

TEST(RunnerExitCodes, CorruptGameFileIsReportedAndEndsWithOne) {
  std::string dir = MakeTempDir();
  std::string bad = dir + "/bad.win";
  {
    std::ofstream f(bad, std::ios::binary);
    f << "FORM" << std::string("\x10\x00\x00\x00", 4) << "junk";
  }
  ::testing::internal::CaptureStdout();
  int code = RunMain({"dru", "-game", bad, "-headless"});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);  // a failed start-up is no success
  EXPECT_NE(out.find("Error attempting to load wad file with unexpected size 12 szFORM 16"), std::string::npos)
      << out;
}

class TidyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getcwd(m_oldDir, sizeof(m_oldDir)), nullptr);
    m_dir = MakeTempDir();
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(m_oldDir), 0); }
  static void Touch(const char* name) { std::ofstream(name) << name; }
  static bool IsFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  char m_oldDir[4096];
  std::string m_dir;
};

TEST_F(TidyTest, AtFilesMoveIntoFoldersAndOthersStay) {
  Touch("sfx@ui@click");
  Touch("plain.txt");
  // Read-only as the file layer sees it: root may write anything.
  const bool readOnlyHolds = geteuid() != 0;
  if (readOnlyHolds) {
    Touch("readonly@file");
    chmod("readonly@file", 0444);
  }
  Touch(".hidden@file");
  mkdir("folder@name", 0755);
  EXPECT_EQ(Runner_TidyAtFiles(), 1);
  EXPECT_TRUE(IsFile("sfx/ui/click"));
  EXPECT_FALSE(IsFile("sfx@ui@click"));
  EXPECT_TRUE(IsFile("plain.txt"));
  if (readOnlyHolds) {
    EXPECT_TRUE(IsFile("readonly@file"));
  }
  EXPECT_TRUE(IsFile(".hidden@file"));
  struct stat st;
  EXPECT_EQ(stat("folder@name", &st), 0);
}

TEST_F(TidyTest, NamesThatWouldLeaveTheFolderOrOverwriteStay) {
  Touch("..@escaped");
  Touch("@rooted");
  Touch("a@@b");
  Touch("x@.@y");
  mkdir("keep", 0755);
  Touch("keep/same");
  Touch("keep@same");
  EXPECT_EQ(Runner_TidyAtFiles(), 0);
  EXPECT_TRUE(IsFile("..@escaped"));
  EXPECT_FALSE(IsFile("../escaped"));
  EXPECT_TRUE(IsFile("@rooted"));
  EXPECT_TRUE(IsFile("a@@b"));
  EXPECT_TRUE(IsFile("x@.@y"));
  EXPECT_TRUE(IsFile("keep@same"));
  std::ifstream kept("keep/same");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep/same");
}

TEST(RunnerRelaunch, ExitFileBecomesTheNextCommandLine) {
  g_pExitGameFile = MemStrDup("/games/caller.win");
  Runner_PrepareRelaunch();
  EXPECT_TRUE(g_fRelaunch);
  EXPECT_STREQ(g_pCommandLine, "-game \"/games/caller.win\"");
  EXPECT_EQ(g_pExitGameFile, nullptr);
  g_fRelaunch = false;
  Runner_PrepareRelaunch();
  EXPECT_FALSE(g_fRelaunch);
}

}  // namespace
