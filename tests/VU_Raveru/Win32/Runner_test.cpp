// Entry point, start-up sequence, exit codes and the tidy-up of "@" files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Code_Exception.h"
#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/Code/Code_Operators.h"
#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Code/ObjectModel.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Code/VM_ExecContext.h"
#include "VU_Raveru/Files/Function/Function_DS_List.h"
#include "VU_Raveru/Files/Function/Function_DS_Map.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Run/Run_GameValues.h"
#include "VU_Raveru/Platform/MemoryManager.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "VU_Raveru/Win32/Window.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"
#include "tools/datafile/ObjectRoomChunks.h"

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

// Long interpreted runs keep the window answering: the start-up hands the
// interpreter the window's message pump.
TEST(RunnerStartUp, TheInterpreterGetsTheWindowsMessagePump) {
  std::string dir = MakeTempDir();
  std::string game = WriteDemoGame(dir);
  g_VMHost.ProcessMessages = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain({"dru", "-game", game, "-headless"}), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(g_VMHost.ProcessMessages, &ProcessMessages);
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

// Runtime errors in a game that started the way dru starts: a room whose
// creation code divides an integer by zero, inside a try block or not; in
// interpreted bytecode and in compiled code.
using datafile::Bytecode;

// A one-room game whose room creation code is the given code entry.
std::string WriteRoomGame(const std::string& dir, datafile::DataFileWriter& w, uint32_t creationCode) {
  w.General().roomOrder = {0};
  datafile::RoomDesc room{"rm_errors"};
  room.creationCode = static_cast<int32_t>(creationCode);
  datafile::AddRooms(w, {room});
  std::string path = dir + "/errors.win";
  std::string error;
  EXPECT_TRUE(w.WriteFile(path, &error)) << error;
  return path;
}

// try { quotient = 7 div 0 } catch (e) { show_debug_message(e) }
// show_debug_message("after the catch")
uint32_t AddCaughtDivision(datafile::DataFileWriter& w) {
  const uint32_t quotient = w.AddVariable("quotient");
  const uint32_t hook = w.AddFunction("@@try_hook@@");
  const uint32_t unhook = w.AddFunction("@@try_unhook@@");
  const uint32_t finish = w.AddFunction("@@finish_catch@@");
  const uint32_t show = w.AddFunction("show_debug_message");
  Bytecode b;
  b.PushInt(-1);  // no finally block
  b.Conv(Bytecode::kInt, Bytecode::kVar);
  const uint32_t catchAt = b.PushInt(0);  // the catch position, set below
  b.Conv(Bytecode::kInt, Bytecode::kVar);
  b.Call(hook, 2);
  b.Popz(Bytecode::kVar);
  b.PushInt(7);
  b.PushInt(0);
  b.Op(Bytecode::kOpDiv, Bytecode::kInt, Bytecode::kInt);
  b.PopVariable(quotient, -5, Bytecode::kInt);
  b.Call(unhook, 0);
  b.Popz(Bytecode::kVar);
  const uint32_t skip = b.Branch(Bytecode::kOpBranch);
  const int32_t handler = static_cast<int32_t>(b.Size());
  b.Call(finish, 0);  // the caught value stays on the stack
  b.Popz(Bytecode::kVar);
  b.Call(show, 1);
  b.Popz(Bytecode::kVar);
  b.Patch(skip, static_cast<int32_t>(b.Size()));
  b.PushString(w.AddString("after the catch"));
  b.Conv(Bytecode::kString, Bytecode::kVar);
  b.Call(show, 1);
  b.Popz(Bytecode::kVar);
  b.Exit();
  datafile::CodeEntry entry;
  entry.name = "qtx_RoomCC_rm_errors_0_Create";
  entry.bytes = b.Bytes();
  memcpy(&entry.bytes[catchAt + 4], &handler, 4);
  entry.functionRefs = b.FunctionRefs();
  return w.AddCode(entry);
}

// quotient = 7 div 0
uint32_t AddUncaughtDivision(datafile::DataFileWriter& w) {
  const uint32_t quotient = w.AddVariable("quotient");
  Bytecode b;
  b.PushInt(7);
  b.PushInt(0);
  b.Op(Bytecode::kOpDiv, Bytecode::kInt, Bytecode::kInt);
  b.PopVariable(quotient, -5, Bytecode::kInt);
  b.Exit();
  return w.AddCode("qtx_RoomCC_rm_errors_0_Create", b);
}

// Runs dru on the game with its console output on stderr, where a death
// test reads it, and ends with dru's exit code.
[[noreturn]] void RunHeadlessToStderr(const std::string& game) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  exit(RunMain({"dru", "-game", game, "-headless"}));
}

TEST(RunnerRuntimeErrors, InterpretedCatchTakesTheErrorAndTheRoomGoesOn) {
  std::string dir = MakeTempDir();
  datafile::DataFileWriter w;
  std::string game = WriteRoomGame(dir, w, AddCaughtDivision(w));
  g_fCompiledCode = false;
  EXPECT_EXIT(RunHeadlessToStderr(game), ::testing::ExitedWithCode(0),
              "message : \"DoDiv :: Divide by zero\".*\nafter the catch\n.*Entering main loop");
}

TEST(RunnerRuntimeErrors, InterpretedErrorNobodyCatchesIsReportedAndEndsWithOne) {
  std::string dir = MakeTempDir();
  datafile::DataFileWriter w;
  std::string game = WriteRoomGame(dir, w, AddUncaughtDivision(w));
  g_fCompiledCode = false;
  EXPECT_EXIT(RunHeadlessToStderr(game), ::testing::ExitedWithCode(1),
              "#{92}\nFATAL ERROR in Room Creation Code for room rm_errors\n.*DoDiv :: Divide by zero");
}

void DivideSevenByZero() {
  RValue seven = {}, zero = {};
  seven.kind = zero.kind = VALUE_INT32;
  seven.v32 = 7;
  RValue_DivAssign(&seven, &zero);
}

RValue& CompiledCaughtDivision(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Exception_TryCatch(DivideSevenByZero, [](RValue* caught) {
    RValue* message = caught->pObj ? caught->pObj->FindMember("message") : nullptr;
    g_pOutputConsole->Output("caught: %s\n", message ? RValue_GetStringOrEmpty(message) : "?");
  });
  g_pOutputConsole->Output("after the catch\n");
  return result;
}

RValue& CompiledUncaughtDivision(CInstance*, CInstance*, RValue& result, int, RValue**) {
  DivideSevenByZero();
  return result;
}

// The room's creation code as a compiled row of the same index.
std::string WriteCompiledRoomGame(const std::string& dir, PFUNC_QTX function) {
  datafile::DataFileWriter w;
  // The game's variables (read by the first walk) make its name table.
  const uint32_t quotient = w.AddVariable("quotient");
  Bytecode empty;
  empty.PushInt(0);
  empty.PopVariable(quotient, -5, Bytecode::kInt);
  empty.Exit();
  const uint32_t code = w.AddCode("qtx_RoomCC_rm_errors_0_Create", empty);
  CompiledCode_Free();
  g_fCompiledCode = true;
  EXPECT_EQ(CompiledCode_Add("qtx_RoomCC_rm_errors_0_Create", function), static_cast<int32_t>(code));
  return WriteRoomGame(dir, w, code);
}

TEST(RunnerRuntimeErrors, CompiledCatchTakesTheError) {
  std::string game = WriteCompiledRoomGame(MakeTempDir(), CompiledCaughtDivision);
  EXPECT_EXIT(RunHeadlessToStderr(game), ::testing::ExitedWithCode(0),
              "caught: divide by zero\nafter the catch\n.*Entering main loop");
}

TEST(RunnerRuntimeErrors, CompiledErrorNobodyCatchesIsReportedAndEndsWithOne) {
  std::string game = WriteCompiledRoomGame(MakeTempDir(), CompiledUncaughtDivision);
  EXPECT_EXIT(RunHeadlessToStderr(game), ::testing::ExitedWithCode(1),
              "#{92}\nFATAL ERROR in Room Creation Code for room rm_errors\n.*divide by zero");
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

// The game that -exit names runs after the first one ends, with the save
// area of its own: its global script saves the game into it.
TEST(RunnerRelaunch, TheGameStartedAfterExitWritesToItsSaveArea) {
  std::string dir = MakeTempDir();
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::string first = WriteDemoGame(dir);
  datafile::DataFileWriter w;
  const uint32_t save = w.AddFunction("game_save");
  Bytecode b;
  b.PushString(w.AddString("relaunched.sav"));
  b.Conv(Bytecode::kString, Bytecode::kVar);
  b.Call(save, 1);
  b.Popz(Bytecode::kVar);
  b.Exit();
  w.AddGlobalScript(static_cast<int32_t>(w.AddCode("qtx_GlobalScript_saves", b)));
  std::string next = dir + "/next.win";
  ASSERT_TRUE(w.WriteFile(next));
  g_fCompiledCode = false;
  ::testing::internal::CaptureStdout();
  int code = RunMain({"dru", "-game", first, "-headless", "-exit", next});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  ExpectLinesInOrder(out, {"RunnerLoadGame() - " + first, "RunnerLoadGame() - " + next});
  struct stat st;
  EXPECT_EQ(stat((dir + "/dru/relaunched.sav").c_str(), &st), 0) << out;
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
