#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <thread>

#include <set>

#include "VU_Raveru/Files/Code/Code_Link.h"
#include "VU_Raveru/Files/IO/LoadSave_Paths.h"
#include "VU_Raveru/Win32/Runner_Main.h"
#include "tools/datafile/DataFileWriter.h"
#include "tools/datafile/DemoGame.h"
#include "VU_Raveru/Files/Run/JobManager.h"
#include "tests/VU_Raveru/Files/IO/FileSandbox.h"

namespace {

class SavePathTest : public FileSandbox {};

TEST_F(SavePathTest, NamesMapIntoTheSaveAreaOrAreRefused) {
  const std::string save = Save();
  const std::string game = Game();
  const std::string outside = Elsewhere() + "/f.txt";
  struct Case {
    std::string name;
    int32_t status;
    std::string result;
  } cases[] = {
      {"config.ini", 0, save + "config.ini"},
      {"sub\\a.txt", 0, save + "sub/a.txt"},
      {"sub/../ok.txt", 0, save + "ok.txt"},
      {game + "/x/y.txt", 0, save + "x/y.txt"},              // inside the current directory
      {save + "k.txt", 0, save + "k.txt"},                   // already in the save area
      {"..\\..\\escape.txt", -1, ""},                        // climbs out of the save area
      {"sub/../../../escape.txt", -1, ""},
      {outside, -1, ""},
      {"C:" + outside, -1, ""},                              // a drive is dropped, still outside
      {m_root + "/gamex/f.txt", -1, ""},                     // shares a prefix with the game folder
      {"", -1, ""},
  };
  for (const Case& c : cases) {
    int32_t status = 99;
    EXPECT_EQ(MapSave(c.name.c_str(), &status), c.result) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
  int32_t status = 0;
  EXPECT_EQ(MapSave(nullptr, &status), "");
  EXPECT_EQ(status, -1);
}

TEST_F(SavePathTest, RefusalPrintsTheErrorWithTheCombinedPath) {
  const std::string outside = Elsewhere() + "/f.txt";
  MapSave(outside.c_str());
  EXPECT_EQ(Texts(), "Error! not allowing file operation with filename '" + outside + "'.\n");
  EXPECT_FALSE(LoadSave_WriteSaveFile(outside.c_str(), "x", 1));
  EXPECT_EQ(ReadText(outside), "<missing>");
}

TEST_F(SavePathTest, GameFolderPathsAreRedirectedWhenTheCurrentDirectoryIsElsewhere) {
  Cd(Elsewhere());
  EXPECT_EQ(MapSave((Game() + "/lvl/a.dat").c_str()), Save() + "lvl/a.dat");
  EXPECT_EQ(MapSave((Elsewhere() + "/b.dat").c_str()), Save() + "b.dat");
}

TEST_F(SavePathTest, SaveAreaBelowTheCurrentDirectoryIsNotNestedAgain) {
  Cd(m_root);
  EXPECT_EQ(MapSave("config.ini"), Save() + "config.ini");
  EXPECT_EQ(MapSave((m_root + "/data/dru/config.ini").c_str()), Save() + "config.ini");
}

TEST_F(SavePathTest, WriteAllowListAdmitsOutsidePathsAndWarnsOnRedirects) {
  const std::string outside = Elsewhere() + "/Chosen.TXT";
  PathAllowList_Add(&g_pWriteAllowList, (Elsewhere() + "/chosen.txt").c_str(), 0);
  int32_t status = 1;
  EXPECT_EQ(MapSave(outside.c_str(), &status), outside);  // case-insensitive match
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Texts(), "");

  // A listed name inside the game folder is still moved, with a warning.
  const std::string inGame = Game() + "/listed.txt";
  PathAllowList_Add(&g_pWriteAllowList, inGame.c_str(), 0);
  EXPECT_EQ(MapSave(inGame.c_str()), Save() + "listed.txt");
  EXPECT_EQ(Texts(), "Warning! Save location - redirected to: '" + Save() + "listed.txt'\n");
  Texts().clear();
  MapSave((Game() + "/unlisted.txt").c_str());
  EXPECT_EQ(Texts(), "");
}

TEST_F(SavePathTest, LimitsOffLetsEveryPathThrough) {
  g_fPathLimitsOff = 1;
  const std::string outside = Elsewhere() + "/f.txt";
  EXPECT_EQ(MapSave(outside.c_str()), outside);
  ASSERT_TRUE(LoadSave_WriteSaveFile(outside.c_str(), "abc", 3));
  EXPECT_EQ(ReadText(outside), "abc");
  g_fPathLimitsOff = 0;
}

TEST(PathAllowListTest, FileAndDirectoryEntries) {
  MemoryManager::Init();
  PathAllowEntry* list = nullptr;
  PathAllowList_Add(&list, "/games/Ünïcode/Dir", 1);
  PathAllowList_Add(&list, "C:\\Files\\one.txt", 0);
  struct Case {
    const char* path;
    bool contains;
    bool directory;
  } cases[] = {
      {"/files/ONE.txt", true, false},
      {"/files/one.txt/more", false, false},  // file entries match whole paths only
      {"/games/ünÏcode/dir/save.bin", true, true},
      {"/games/Ünïcode/Dir", true, true},
      {"/games/Ünïcode/Directory/x", false, false},  // not below the folder
      {"/games/other", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathAllowList_Contains(list, c.path), c.contains) << c.path;
    EXPECT_EQ(PathAllowList_ContainsDirectory(list, c.path), c.directory) << c.path;
  }
  g_pReadAllowList = list;
  PathAllowList_FreeAll();
  EXPECT_EQ(g_pReadAllowList, nullptr);
}

class BundlePathTest : public FileSandbox {};

TEST_F(BundlePathTest, RelativeNamesFollowTheCurrentDirectoryInsideTheGameFolder) {
  ASSERT_EQ(mkdir((Game() + "/sub").c_str(), 0755), 0);
  EXPECT_EQ(MapBundle("config.ini"), Game() + "/config.ini");
  Cd(Game() + "/sub");
  EXPECT_EQ(MapBundle("config.ini"), Game() + "/sub/config.ini");
  Cd(Elsewhere());
  EXPECT_EQ(MapBundle("config.ini"), Game() + "/config.ini");
  EXPECT_EQ(MapBundle("a\\b.png"), Game() + "/a/b.png");
}

TEST_F(BundlePathTest, EmptyNullAndOutsideNames) {
  int32_t status = 5;
  EXPECT_EQ(MapBundle("", &status), Game());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(MapBundle(nullptr, &status), "");
  EXPECT_EQ(status, -1);
  const std::string outside = Elsewhere() + "/f.txt";
  EXPECT_EQ(MapBundle(outside.c_str(), &status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Texts(), "");  // refused silently
  PathAllowList_Add(&g_pReadAllowList, Elsewhere().c_str(), 1);
  EXPECT_EQ(MapBundle(outside.c_str()), outside);
  PathAllowList_FreeAll();
  EXPECT_EQ(MapBundle(outside.c_str()), "");
  g_fPathLimitsOff = 1;
  EXPECT_EQ(MapBundle(outside.c_str()), outside);
  g_fPathLimitsOff = 0;
}

class WholeFileTest : public FileSandbox {};

TEST_F(WholeFileTest, WriteCreatesFoldersAndReadsBackEveryByte) {
  const char data[] = {'a', 0, 'b', '\n', static_cast<char>(0xff)};
  ASSERT_TRUE(LoadSave_WriteSaveFile("deep\\er\\f.bin", data, sizeof data));
  EXPECT_EQ(ReadText(Save() + "deep/er/f.bin"), std::string(data, sizeof data));
  EXPECT_TRUE(LoadSave_SaveFileExists("deep/er/f.bin"));
  EXPECT_FALSE(LoadSave_SaveFileExists("deep/er"));  // a folder is no file
  EXPECT_FALSE(LoadSave_BundleFileExists("deep/er/f.bin"));

  int32_t size = -1;
  char* buffer = LoadSave_ReadSaveFile("deep/er/f.bin", &size);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(std::string(buffer, 5), std::string(data, 5));
  EXPECT_EQ(buffer[5], '\0');
  MemFree(buffer);

  EXPECT_TRUE(LoadSave_DeleteSaveFile("deep/er/f.bin"));
  EXPECT_FALSE(LoadSave_SaveFileExists("deep/er/f.bin"));
  EXPECT_FALSE(LoadSave_DeleteSaveFile("deep/er/f.bin"));
}

TEST_F(WholeFileTest, MissingFilesAndFoldersReadAsNull) {
  int32_t size = 7;
  EXPECT_EQ(LoadSave_ReadWholeFile((Game() + "/none").c_str(), &size), nullptr);
  EXPECT_EQ(LoadSave_ReadWholeFile(Game().c_str(), &size), nullptr);
  EXPECT_EQ(LoadSave_ReadBundleFile((Elsewhere() + "/f").c_str(), &size), nullptr);
  EXPECT_EQ(LoadSave_ReadSaveFile(nullptr, &size), nullptr);
  EXPECT_EQ(size, 0);
  WriteText(Game() + "/empty", "");
  char* buffer = LoadSave_ReadBundleFile("empty", &size);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(buffer[0], '\0');
  MemFree(buffer);
}

TEST_F(WholeFileTest, LoadersReadTheGameFolderFirstAttributesTheSaveAreaFirst) {
  WriteText(Game() + "/both.txt", "game");
  ASSERT_TRUE(LoadSave_WriteSaveFile("both.txt", "save", 4));
  char* bundle = LoadSave_ReadBundleFile("both.txt", nullptr);
  char* saved = LoadSave_ReadSaveFile("both.txt", nullptr);
  ASSERT_TRUE(bundle && saved);
  EXPECT_STREQ(bundle, "game");
  EXPECT_STREQ(saved, "save");
  MemFree(bundle);
  MemFree(saved);

  // Attributes: the save area's folder wins over the game folder's file.
  ASSERT_TRUE(Directory_Create((Save() + "thing").c_str()));
  WriteText(Game() + "/thing", "x");
  EXPECT_EQ(File_GetAttributes("thing"), FILE_ATTR_DIRECTORY);
  WriteText(Game() + "/onlygame", "x");
  chmod((Game() + "/onlygame").c_str(), 0444);
  const uint32_t expected = FILE_ATTR_ARCHIVE | (access((Game() + "/onlygame").c_str(), W_OK) ? FILE_ATTR_READONLY : 0);
  EXPECT_EQ(File_GetAttributes("onlygame"), expected);
  EXPECT_EQ(File_GetAttributes("nothing"), 0u);
}

TEST_F(WholeFileTest, AsyncReadHandsTheBufferToTheCallback) {
  WriteText(Game() + "/async.txt", "payload");
  struct Result {
    std::atomic<bool> done{false};
    std::string text;
    int32_t size = -1;
  } result, missing;
  auto callback = [](char* buffer, int32_t size, void* user) {
    Result* r = static_cast<Result*>(user);
    r->text = buffer ? buffer : "<null>";
    r->size = size;
    MemFree(buffer);
    r->done = true;
  };
  ASSERT_TRUE(LoadSave_ReadBundleFileAsync("async.txt", callback, &result));
  ASSERT_TRUE(LoadSave_ReadBundleFileAsync("none.txt", callback, &missing));
  EXPECT_FALSE(LoadSave_ReadBundleFileAsync(nullptr, callback, &result));
  EXPECT_FALSE(LoadSave_ReadBundleFileAsync("async.txt", nullptr, &result));
  for (int i = 0; i < 500 && !(result.done && missing.done); ++i) {
    if (g_pJobManager) g_pJobManager->RunMainThreadJobs(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(result.done && missing.done);
  EXPECT_EQ(result.text, "payload");
  EXPECT_EQ(result.size, 7);
  EXPECT_EQ(missing.text, "<null>");
  EXPECT_EQ(missing.size, 0);
}

class FolderTest : public FileSandbox {};

TEST_F(FolderTest, CreateMakesParentsAndReportsFailure) {
  const std::string deep = Elsewhere() + "\\a\\b/c";
  EXPECT_TRUE(Directory_Create(deep.c_str()));
  EXPECT_TRUE(DirectoryExists((Elsewhere() + "/a/b/c").c_str()));
  EXPECT_TRUE(Directory_Create(deep.c_str()));  // already there
  EXPECT_FALSE(Directory_Create(""));
  EXPECT_FALSE(Directory_Create(nullptr));

  WriteText(Elsewhere() + "/file", "x");
  const std::string below = Elsewhere() + "/file/sub";
  EXPECT_FALSE(Directory_Create(below.c_str()));
  EXPECT_EQ(Texts().rfind("Error creating directory " + Elsewhere() + "/file (error code ", 0), 0u) << Texts();

  Directory_Destroy((Elsewhere() + "/a").c_str());
  EXPECT_FALSE(DirectoryExists((Elsewhere() + "/a").c_str()));
  Directory_Destroy(nullptr);
}

TEST_F(FolderTest, FindListsBothFoldersAndFiltersByMask) {
  WriteText(Game() + "/lvl1.dat", "g");
  WriteText(Game() + "/lvl2.DAT", "g");
  ASSERT_TRUE(LoadSave_WriteSaveFile("lvl1.dat", "s", 1));
  ASSERT_TRUE(Directory_Create((Save() + "lvl9.dat").c_str()));
  char savePattern[1024];
  char bundlePattern[1024];
  ASSERT_EQ(LoadSave_MapSavePath(savePattern, sizeof savePattern, "*.dat"), 0);
  LoadSave_MapBundlePath(bundlePattern, sizeof bundlePattern, "*.dat");
  FileFindList list{};
  auto names = [&list] {
    std::multiset<std::string> s;
    for (int32_t i = 0; i < list.m_count; ++i) s.insert(list.m_ppNames[i]);
    return s;
  };
  // A name in both places is listed once.
  FileFind_Collect(&list, savePattern, bundlePattern, 0);
  EXPECT_EQ(names(), (std::multiset<std::string>{"lvl1.dat", "lvl2.DAT"}));
  FileFind_Collect(&list, savePattern, bundlePattern, FILE_ATTR_DIRECTORY);
  EXPECT_EQ(names(), (std::multiset<std::string>{"lvl1.dat", "lvl2.DAT", "lvl9.dat"}));
  FileFind_Collect(&list, savePattern, bundlePattern, FILE_ATTR_HIDDEN);
  EXPECT_EQ(list.m_count, 0);
  FileFind_Free(&list);
  EXPECT_EQ(list.m_ppNames, nullptr);
}

TEST(FilenameTest, Pieces) {
  MemoryManager::Init();
  struct Case {
    const char* path;
    const char* drive;
    const char* extension;
    const char* name;
  } cases[] = {
      {"C:\\games\\save.sav", "C:", ".sav", "save.sav"},
      {"/home/u/archive.tar.gz", "", ".gz", "archive.tar.gz"},
      {"dir.d/noext", "", "", "noext"},  // a dot in a folder name is no extension
      {"plain", "", "", "plain"},
      {"trailing/", "", "", ""},
      {"ünï\\çödé.txt", "", ".txt", "çödé.txt"},
  };
  for (const Case& c : cases) {
    char* drive = Filename_GetDrive(c.path);
    char* extension = Filename_GetExtension(c.path);
    char* name = Filename_GetName(c.path);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(extension, c.extension) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    MemFree(drive);
    MemFree(extension);
    MemFree(name);
  }
}

class TempFolderTest : public FileSandbox {};

TEST_F(TempFolderTest, TakesTheNextFreeNumberAndIsAllowListed) {
  const long long now = static_cast<long long>(time(nullptr));
  for (long long i = 0; i < 4; ++i)
    ASSERT_EQ(mkdir((m_root + "/tmp/dru." + std::to_string(now + i)).c_str(), 0700), 0);
  TempDirectory_Create();
  const char* temp = TempDirectory_Get();
  ASSERT_NE(temp, nullptr);
  const std::string prefix = m_root + "/tmp/dru.";
  ASSERT_EQ(std::string(temp).rfind(prefix, 0), 0u) << temp;
  EXPECT_GE(atoll(temp + prefix.size()), now + 4);
  EXPECT_EQ(temp[strlen(temp) - 1], '/');
  EXPECT_TRUE(DirectoryExists(temp));
  const std::string inside = std::string(temp) + "x.tmp";
  EXPECT_TRUE(PathAllowList_Contains(g_pReadAllowList, inside.c_str()));
  EXPECT_TRUE(PathAllowList_Contains(g_pWriteAllowList, inside.c_str()));
  EXPECT_EQ(MapSave(inside.c_str()), inside);

  const std::string kept = temp;
  TempDirectory_Remove();
  EXPECT_EQ(TempDirectory_Get(), nullptr);
  EXPECT_FALSE(DirectoryExists(kept.c_str()));
  // The removed folder leaves the allow-lists (a relaunch makes another).
  EXPECT_FALSE(PathAllowList_Contains(g_pReadAllowList, inside.c_str()));
  EXPECT_FALSE(PathAllowList_Contains(g_pWriteAllowList, inside.c_str()));
}

TEST_F(TempFolderTest, CacheFolderIsMadeOnceAndRefusesAPlantedLink) {
  const std::string cache = m_root + "/tmp/dru/";
  ASSERT_EQ(symlink(Elsewhere().c_str(), (m_root + "/tmp/dru").c_str()), 0);
  EXPECT_EQ(CacheDirectory_Get(), nullptr);
  EXPECT_EQ(Texts().rfind("Unable to create cache directory " + cache + " (", 0), 0u) << Texts();
  ASSERT_EQ(unlink((m_root + "/tmp/dru").c_str()), 0);

  const char* made = CacheDirectory_Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::string(made), cache);
  EXPECT_TRUE(DirectoryExists(made));
  EXPECT_EQ(CacheDirectory_Get(), made);
  EXPECT_TRUE(PathAllowList_ContainsDirectory(g_pWriteAllowList, (cache + "a").c_str()));

  SaveFolder_SetName("");
  EXPECT_EQ(MapSave("config.ini"), "");  // no save area: nothing is written
}

TEST_F(FolderTest, RelaunchIntoAMissingFolderFailsAndTheGameGoesOn) {
  EXPECT_FALSE(GameChange_Relaunch("", "-game other.win", "\\other"));
  EXPECT_NE(Texts().find("Setting workingdir to " + Game() + "/other\n"), std::string::npos) << Texts();
  EXPECT_NE(Texts().find("CreateProcess() failed with error code: 0x"), std::string::npos);
  EXPECT_EQ(getenv("CORVANE_RUNNER_BLOCK_HANDLE"), nullptr);
}

// This test program, started again by game_change, runs as the runner on
// the arguments it was given (without the test filter that brought it
// here).
[[noreturn]] void RunAsRelaunchedRunner() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> args = {"dru"};
  size_t start = all.find('\0') + 1;  // past the program
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    std::string arg = all.substr(start, end - start);
    if (arg.rfind("--gtest", 0) != 0) args.push_back(arg);
    start = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  g_fCompiledCode = false;
  exit(Runner_Main(static_cast<int>(args.size()), argv.data()));
}

// Runs the first game in root, its output on stderr where a death test
// reads it; that game ends inside game_change.
[[noreturn]] void RunFirstGame(const std::string& root) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  if (chdir(root.c_str()) != 0) exit(2);
  setenv("DRU_TEST_RELAUNCHED", "1", 1);
  std::string game = root + "/first.win";
  std::string args[] = {"dru", "-game", game, "-headless"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
  Runner_Main(4, argv);
  exit(3);
}

// A game whose global script calls game_change: this program starts again
// in the folder "next" on the game there, and the first runner ends.
TEST(GameChangeTest, GameChangeStartsThisProgramOnTheNextGameAndEnds) {
  if (getenv("DRU_TEST_RELAUNCHED")) RunAsRelaunchedRunner();
  char pattern[] = "/tmp/dru-relaunch-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  ASSERT_EQ(mkdir((root + "/next").c_str(), 0755), 0);
  datafile::DataFileWriter next;
  datafile::DemoGame_Describe(next);
  ASSERT_TRUE(next.WriteFile(root + "/next/data.win"));

  datafile::DataFileWriter first;
  const uint32_t change = first.AddFunction("game_change");
  datafile::Bytecode b;
  b.PushString(first.AddString(
      "--gtest_filter=GameChangeTest.GameChangeStartsThisProgramOnTheNextGameAndEnds -game \"data.win\" -headless"));
  b.Conv(datafile::Bytecode::kString, datafile::Bytecode::kVar);
  b.PushString(first.AddString("\\next"));
  b.Conv(datafile::Bytecode::kString, datafile::Bytecode::kVar);
  b.Call(change, 2);
  b.Popz(datafile::Bytecode::kVar);
  b.Exit();
  first.AddGlobalScript(static_cast<int32_t>(first.AddCode("qtx_GlobalScript_change", b)));
  ASSERT_TRUE(first.WriteFile(root + "/first.win"));
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  g_fCompiledCode = false;
  EXPECT_EXIT(RunFirstGame(root), ::testing::ExitedWithCode(0),
      "Setting workingdir to " + root + "/next\n.*RunnerLoadGame\\(\\) - " + root +
          "/next/data.win\n.*Entering main loop");
  Directory_RemoveTree(root.c_str());
}

}  // namespace
