// The text and binary file builtins in a private save area: round trips,
// line reading, appending, the file-number rules and their reports.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_File.h"
#include "VU_Raveru/Files/Function/Function_Ini.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Files/Run/Runner_Registrars.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/support/SandboxBuiltins.h"

namespace {

class FileBuiltinTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    Runner_AddBuiltinFamily("File..");
  }
  void TearDown() override {
    Ini_CloseCurrent();
    FileTables_CloseAll();
    SandboxBuiltinTest::TearDown();
  }

  static RValue S(const std::string& s) { return Str(s); }
  static RValue N(double d) { return testvalues::Real(d); }
  // The builtin's result: a real as its decimal text, a string in quotes.
  static std::string Call(const char* name, std::vector<RValue> args) {
    RValue result = RunBuiltin(name, std::move(args));
    std::string out;
    if (RValue_Kind(&result) == VALUE_REAL) {
      char text[64];
      snprintf(text, sizeof text, "%g", result.val);
      out = text;
    } else if (RValue_Kind(&result) == VALUE_STRING) {
      out = "\"" + std::string(result.pStr && result.pStr->m_pText ? result.pStr->m_pText : "") + "\"";
    } else {
      out = "undefined";
    }
    RValue_Destroy(&result);
    return out;
  }
  static double Num(const char* name, std::vector<RValue> args) { return std::stod(Call(name, std::move(args))); }
};

TEST_F(FileBuiltinTest, TextWritesReachDiskOnlyAtCloseWithCrLf) {
  double f = Num("file_text_open_write", {S("notes/out.txt")});
  ASSERT_GE(f, 1);
  Call("file_text_write_string", {N(f), S("a\nb\r\nc")});
  Call("file_text_writeln", {N(f)});
  Call("file_text_write_real", {N(f), N(2)});
  Call("file_text_write_real", {N(f), N(0.5)});
  Call("file_text_writeln", {N(f)});
  EXPECT_EQ(ReadText(Save() + "notes/out.txt"), "<missing>");
  EXPECT_EQ(Call("file_text_close", {N(f)}), "1");
  EXPECT_EQ(ReadText(Save() + "notes/out.txt"), "a\r\nb\r\nc\r\n2 0.5 \r\n");
}

TEST_F(FileBuiltinTest, TextReadingRules) {
  WriteText(Game() + "/lines.txt", "\xEF\xBB\xBF" "ab\r\ncd\n 12.5 x");
  double f = Num("file_text_open_read", {S("lines.txt")});
  ASSERT_GE(f, 1);
  struct Step {
    const char* builtin;
    const char* expected;
  } steps[] = {
      {"file_text_eoln", "0"},          {"file_text_read_string", "\"ab\""},
      {"file_text_eoln", "1"},          {"file_text_read_string", "\"\""},
      {"file_text_readln", "\"\r\n\""}, {"file_text_read_string", "\"cd\""},
      {"file_text_readln", "\"\n\""},   {"file_text_read_real", "12.5"},
      {"file_text_read_real", "0"},     {"file_text_eof", "0"},
      {"file_text_readln", "\"x\""},   {"file_text_eof", "1"},
      {"file_text_readln", "\"\""},     {"file_text_read_string", "\"\""},
  };
  for (const Step& s : steps) EXPECT_EQ(Call(s.builtin, {N(f)}), s.expected) << s.builtin;
  EXPECT_EQ(Call("file_text_close", {N(f)}), "0");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(FileBuiltinTest, OpenFromStringAndMissingFile) {
  double f = Num("file_text_open_from_string", {S("3 4\nend")});
  EXPECT_EQ(Call("file_text_read_real", {N(f)}), "3");
  EXPECT_EQ(Call("file_text_read_real", {N(f)}), "4");
  EXPECT_EQ(Call("file_text_readln", {N(f)}), "\"\n\"");
  EXPECT_EQ(Call("file_text_read_string", {N(f)}), "\"end\"");
  EXPECT_EQ(Call("file_text_open_from_string", {N(5)}), "-1");
  EXPECT_NE(Texts().find("ERROR!!! :: wrong type for filename\n"), std::string::npos);
  EXPECT_EQ(Call("file_text_open_read", {S("nope.txt")}), "-1");
  EXPECT_NE(Texts().find("ERROR!!! :: Failed to open file: nope.txt\n"), std::string::npos);
}

TEST_F(FileBuiltinTest, AppendCarriesTheGameCopyIntoTheSaveArea) {
  struct Case {
    const char* name;
    const char* gameCopy;  // null: none
    const char* saveCopy;  // null: none
    const char* expected;
  } cases[] = {
      {"a1.txt", nullptr, nullptr, "+"},
      {"a2.txt", "game", nullptr, "game+"},
      {"a3.txt", "game", "save", "save+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gameCopy) WriteText(Game() + "/" + c.name, c.gameCopy);
    if (c.saveCopy) {
      double w = Num("file_text_open_write", {S(c.name)});
      Call("file_text_write_string", {N(w), S(c.saveCopy)});
      Call("file_text_close", {N(w)});
    }
    double f = Num("file_text_open_append", {S(c.name)});
    ASSERT_GE(f, 1);
    Call("file_text_write_string", {N(f), S("+")});
    EXPECT_EQ(Call("file_text_close", {N(f)}), "1");
    EXPECT_EQ(ReadText(Save() + c.name), c.expected);
    if (c.gameCopy) EXPECT_EQ(ReadText(Game() + "/" + c.name), c.gameCopy);
  }
}

TEST_F(FileBuiltinTest, BinaryRoundTripAndModes) {
  double w = Num("file_bin_open", {S("data/blob.bin"), N(1)});
  ASSERT_GE(w, 1);
  for (int b : {0, 1, 255, 300, -1}) Call("file_bin_write_byte", {N(w), N(b)});
  EXPECT_EQ(Call("file_bin_size", {N(w)}), "5");
  EXPECT_EQ(Call("file_bin_position", {N(w)}), "5");
  EXPECT_EQ(Call("file_bin_read_byte", {N(w)}), "0");  // write mode reads nothing
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Error reading byte.");
  EXPECT_EQ(ReadText(Save() + "data/blob.bin"), "<missing>");
  EXPECT_EQ(Call("file_bin_close", {N(w)}), "1");
  EXPECT_EQ(ReadText(Save() + "data/blob.bin"), std::string("\x00\x01\xFF\x2C\xFF", 5));

  // Read mode: bytes back, writes ignored, the end reported.
  double r = Num("file_bin_open", {S("data/blob.bin"), N(0)});
  Call("file_bin_write_byte", {N(r), N(9)});
  std::string back;
  for (int i = 0; i < 5; ++i) back += (char)Num("file_bin_read_byte", {N(r)});
  EXPECT_EQ(back, std::string("\x00\x01\xFF\x2C\xFF", 5));
  EXPECT_EQ(Call("file_bin_read_byte", {N(r)}), "0");
  EXPECT_EQ(Reports().back(), "Error reading byte.");
  EXPECT_EQ(Call("file_bin_close", {N(r)}), "0");

  // Mode 2 keeps the contents, starts at 0 and writes over them.
  double u = Num("file_bin_open", {S("data/blob.bin"), N(2)});
  EXPECT_EQ(Call("file_bin_position", {N(u)}), "0");
  Call("file_bin_seek", {N(u), N(1)});
  Call("file_bin_write_byte", {N(u), N('A')});
  EXPECT_EQ(Call("file_bin_close", {N(u)}), "1");
  EXPECT_EQ(ReadText(Save() + "data/blob.bin"), std::string("\x00" "A\xFF\x2C\xFF", 5));

  // Rewrite empties it.
  double z = Num("file_bin_open", {S("data/blob.bin"), N(2)});
  Call("file_bin_rewrite", {N(z)});
  EXPECT_EQ(Call("file_bin_size", {N(z)}), "0");
  Call("file_bin_write_byte", {N(z), N('Q')});
  EXPECT_EQ(Call("file_bin_close", {N(z)}), "1");
  EXPECT_EQ(ReadText(Save() + "data/blob.bin"), "Q");

  EXPECT_EQ(Call("file_bin_open", {S("absent.bin"), N(0)}), "-1");
  EXPECT_NE(Texts().find("Error opening binary file absent.bin\n"), std::string::npos);
}

TEST_F(FileBuiltinTest, FileNumberRules) {
  struct Case {
    const char* builtin;
    std::vector<double> args;
    const char* report;
  } cases[] = {
      {"file_bin_close", {0}, "Trying to close unopened file."},
      {"file_bin_rewrite", {32}, "Trying to rewrite unopened file."},
      {"file_bin_position", {3}, "File is not opened."},
      {"file_bin_size", {0}, "File is not opened."},
      {"file_bin_seek", {32, 1}, "File is not opened."},
      {"file_bin_read_byte", {5}, "File is not opened."},
      {"file_bin_write_byte", {5, 1}, "File is not opened."},
      {"file_text_read_string", {0}, "File is not opened for reading."},
      {"file_text_eof", {32}, "File is not opened for reading."},
      {"file_text_write_string", {4, 1}, "File not opened for writing."},
      {"file_text_close", {32}, "Trying to close text file that has not been opened."},
  };
  for (const Case& c : cases) {
    Reports().clear();
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(N(a));
    Call(c.builtin, args);
    ASSERT_EQ(Reports().size(), 1u) << c.builtin;
    EXPECT_EQ(Reports()[0], c.report) << c.builtin;
  }
  Reports().clear();
  EXPECT_EQ(Call("file_text_close", {N(7)}), "0");  // valid number, not open: quiet
  EXPECT_TRUE(Reports().empty());

  // A file open for reading is not open for writing.
  double f = Num("file_text_open_from_string", {S("x")});
  Call("file_text_writeln", {N(f)});
  EXPECT_EQ(Reports().back(), "File not opened for writing.");

  // Numbers 1..31: the 32nd binary open is refused.
  Reports().clear();
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(Num("file_bin_open", {S("many.bin"), N(1)}), i);
  EXPECT_EQ(Call("file_bin_open", {S("many.bin"), N(1)}), "-1");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "Cannot open another file (maximum exceeded).");
  Call("file_bin_close", {N(9)});
  EXPECT_EQ(Num("file_bin_open", {S("many.bin"), N(1)}), 9);
}

TEST_F(FileBuiltinTest, ParameterWordsOfTheCommandLine) {
  const char* line = "dru.exe -game \"my data.win\"";
  for (int32_t pos = 0; line[pos];) pos = CommandLine_NextToken(pos, line);
  EXPECT_EQ(Call("parameter_count", {}), "3");
  EXPECT_EQ(Call("parameter_string", {N(0)}), "\"dru.exe\"");
  EXPECT_EQ(Call("parameter_string", {N(2)}), "\"my data.win\"");
  EXPECT_EQ(Call("parameter_string", {N(-1)}), "\"\"");
  EXPECT_EQ(Call("parameter_string", {N(3)}), "\"\"");
  CommandLine_ClearArguments();
}

TEST_F(FileBuiltinTest, LoadCsvReadsTheSaveArea) {
  const char text[] = "a,\"b,c\"\r\n1,2\r\n";
  ASSERT_TRUE(LoadSave_WriteSaveFile("table.csv", text, sizeof text - 1));
  RValue handle = RunBuiltin("load_csv", {S("table.csv")});
  ASSERT_EQ(RValue_Kind(&handle), VALUE_REF);
  CDS_Grid* grid = DsGrid_Get(static_cast<int32_t>(static_cast<uint32_t>(handle.v64)));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->m_width, 2);
  EXPECT_EQ(grid->m_height, 2);
  EXPECT_STREQ(RValue_GetStringOrEmpty(grid->Cell(1, 0)), "b,c");
  EXPECT_STREQ(RValue_GetStringOrEmpty(grid->Cell(0, 1)), "1");
  RValue_Destroy(&handle);
  // Failures give a grid handle of index -1.
  for (RValue arg : {S("missing.csv"), N(3)}) {
    RValue none = RunBuiltin("load_csv", {arg});
    EXPECT_EQ(none.kind, VALUE_REF);
    EXPECT_EQ(static_cast<uint64_t>(none.v64), (uint64_t{REFTYPE_DS_GRID} << 32) | 0xffffffffu);
  }
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "load_csv - parameter should be a filename");
  DsTables_FreeAll();
}

TEST_F(FileBuiltinTest, FileSystemQueriesAndChanges) {
  WriteText(Game() + "/game.txt", "from the game");
  ASSERT_TRUE(LoadSave_WriteSaveFile("saved.txt", "saved", 5));
  EXPECT_EQ(Call("file_exists", {S("game.txt")}), "1");
  EXPECT_EQ(Call("file_exists", {S("saved.txt")}), "1");
  EXPECT_EQ(Call("file_exists", {S("none.txt")}), "0");
  // Only files of the save area are deleted.
  EXPECT_EQ(Call("file_delete", {S("game.txt")}), "0");
  EXPECT_EQ(ReadText(Game() + "/game.txt"), "from the game");
  EXPECT_EQ(Call("file_rename", {S("saved.txt"), S("moved/there.txt")}), "0");  // no such folder
  EXPECT_EQ(Call("file_rename", {S("saved.txt"), S("renamed.txt")}), "1");
  EXPECT_EQ(ReadText(Save() + "saved.txt"), "<missing>");
  EXPECT_EQ(Call("file_rename", {S("game.txt"), S("taken.txt")}), "0");
  // Copies land in the save area, folders made on the way.
  EXPECT_EQ(Call("file_copy", {S("game.txt"), S("copies/game.txt")}), "0");
  EXPECT_EQ(ReadText(Save() + "copies/game.txt"), "from the game");
  EXPECT_EQ(Call("file_copy", {S("renamed.txt"), S("copies/renamed.txt")}), "0");
  EXPECT_EQ(ReadText(Save() + "copies/renamed.txt"), "saved");
  EXPECT_EQ(Call("file_copy", {S("none.txt"), S("x.txt")}), "-1");
  EXPECT_NE(Texts().find("Unable to open source file none.txt\n"), std::string::npos);
  EXPECT_EQ(Call("file_delete", {S("renamed.txt")}), "1");
  EXPECT_EQ(Call("file_exists", {S("renamed.txt")}), "0");

  EXPECT_EQ(Call("directory_create", {S("d1/d2/d3")}), "1");
  EXPECT_EQ(Call("directory_create", {S("d1/d2")}), "1");  // there already
  EXPECT_EQ(Call("directory_exists", {S("d1/d2/d3")}), "1");
  EXPECT_EQ(Call("file_attributes", {S("d1"), N(0x37)}), "16");
  EXPECT_EQ(Call("file_attributes", {S("d1"), N(1)}), "0");
  EXPECT_EQ(Call("file_attributes", {S("none.txt"), N(0x37)}), "0");
  ASSERT_TRUE(LoadSave_WriteSaveFile("d1/d2/f.txt", "x", 1));
  Call("directory_destroy", {S("d1")});
  EXPECT_EQ(Call("directory_exists", {S("d1")}), "0");
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// Nothing outside the save area is written, removed, renamed or read by a
// name that climbs out of it or names another place.
TEST_F(FileBuiltinTest, PathsOutsideTheSaveAreaAreRefused) {
  WriteText(Elsewhere() + "/keep.txt", "keep");
  ASSERT_TRUE(LoadSave_WriteSaveFile("mine.txt", "mine", 4));
  const std::string outsideFile = Elsewhere() + "/keep.txt";
  const std::string outsideNew = Elsewhere() + "/new.txt";
  const std::string climbing = "../../elsewhere/new.txt";
  for (const std::string& name : {outsideNew, climbing}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Call("file_text_open_write", {S(name)}), "-1");
    EXPECT_EQ(Call("file_text_open_append", {S(name)}), "-1");
    EXPECT_EQ(Call("file_bin_open", {S(name), N(1)}), "-1");
    EXPECT_EQ(Call("file_copy", {S("mine.txt"), S(name)}), "-1");
    EXPECT_EQ(Call("file_rename", {S("mine.txt"), S(name)}), "0");
    EXPECT_EQ(Call("directory_create", {S(name + "d")}), "0");
    Call("ini_open", {S(name)});
    Call("ini_write_string", {S("s"), S("k"), S("v")});
    Call("ini_close", {});
    EXPECT_EQ(ReadText(outsideNew), "<missing>");
    EXPECT_EQ(ReadText(Save() + "mine.txt"), "mine");
  }
  for (const std::string& name : {outsideFile, std::string("../../elsewhere/keep.txt")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Call("file_exists", {S(name)}), "0");
    EXPECT_EQ(Call("file_delete", {S(name)}), "0");
    EXPECT_EQ(Call("file_bin_open", {S(name), N(0)}), "-1");
    EXPECT_EQ(Call("file_text_open_read", {S(name)}), "-1");
    EXPECT_EQ(Call("file_copy", {S(name), S("stolen.txt")}), "-1");
    Call("directory_destroy", {S(Elsewhere())});
    Call("ini_open", {S(name)});
    EXPECT_EQ(Call("ini_close", {}), "\"\"");
  }
  EXPECT_EQ(ReadText(outsideFile), "keep");
  EXPECT_TRUE(DirectoryExists(Elsewhere().c_str()));
  EXPECT_EQ(ReadText(Save() + "stolen.txt"), "<missing>");
}

TEST_F(FileBuiltinTest, FindListsBothPlacesOnceInNameOrder) {
  WriteText(Game() + "/b.dat", "g");
  WriteText(Game() + "/c.dat", "g");
  ASSERT_TRUE(LoadSave_WriteSaveFile("b.dat", "s", 1));
  ASSERT_TRUE(LoadSave_WriteSaveFile("a.dat", "s", 1));
  ASSERT_TRUE(Directory_Create((Save() + "z.dat").c_str()));
  auto all = [this](uint32_t attributes) {
    std::string names = Call("file_find_first", {S("*.dat"), N(attributes)});
    for (std::string next; (next = Call("file_find_next", {})) != "\"\"";) names += next;
    EXPECT_EQ(Call("file_find_next", {}), "\"\"");
    Call("file_find_close", {});
    return names;
  };
  EXPECT_EQ(all(0), "\"a.dat\"\"b.dat\"\"c.dat\"");  // save area first, then the game's
  EXPECT_EQ(all(16), "\"a.dat\"\"b.dat\"\"z.dat\"\"c.dat\"");
  EXPECT_EQ(all(2), "\"\"");
  EXPECT_EQ(Call("file_find_next", {}), "\"\"");  // no search running
}

TEST_F(FileBuiltinTest, FileNamePieces) {
  ASSERT_TRUE(LoadSave_WriteSaveFile("here.txt", "x", 1));
  struct Case {
    const char* builtin;
    const char* name;
    const char* second;  // the extension of filename_change_ext
    std::string expected;
  } cases[] = {
      {"filename_change_ext", "a.txt", ".dat", "a.dat"},
      {"filename_change_ext", "a", "dat", "a.dat"},
      {"filename_change_ext", "a", ".dat", "a.dat"},
      {"filename_change_ext", "a.txt", "dat", "adat"},
      {"filename_change_ext", "d.x/a", ".y", "d.y"},
      {"filename_change_ext", "a", "", "a"},
      {"filename_path", "dir\\f.txt", nullptr, "dir\\"},
      {"filename_dir", "dir\\f.txt", nullptr, "dir"},
      {"filename_path", "a/b/", nullptr, "a/b/"},
      {"filename_dir", "a//f", nullptr, "a"},
      {"filename_path", "", nullptr, ""},
      {"filename_path", "nowhere.txt", nullptr, "\\"},
      {"filename_dir", "nowhere.txt", nullptr, ""},
      {"filename_dir", "here.txt", nullptr, Save().substr(0, Save().size() - 1)},
      {"filename_path", "here.txt", nullptr, Save()},
      {"filename_name", "C:\\dir/f.txt", nullptr, "f.txt"},
      {"filename_ext", "dir.d\\f.tar.gz", nullptr, ".gz"},
      {"filename_ext", "dir.d\\f", nullptr, ""},
      {"filename_drive", "C:\\dir\\f.txt", nullptr, "C:"},
      {"filename_drive", "dir\\f.txt", nullptr, ""},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args{S(c.name)};
    if (c.second) args.push_back(S(c.second));
    EXPECT_EQ(Call(c.builtin, args), "\"" + c.expected + "\"") << c.builtin << " " << c.name;
  }
}

TEST_F(FileBuiltinTest, IniFilesAreWrittenBackWhenChangedAndClosedOrReplaced) {
  WriteText(Game() + "/conf.ini", "\xEF\xBB\xBF[video]\nwidth=640\n");
  Call("ini_open", {S("conf.ini")});
  EXPECT_EQ(Call("ini_read_real", {S("video"), S("width"), N(1)}), "640");
  // Unchanged: the text comes back and no file is written.
  EXPECT_EQ(Call("ini_close", {}), "\"[video]\r\nwidth=\"640\"\r\n\"");
  EXPECT_EQ(ReadText(Save() + "conf.ini"), "<missing>");
  EXPECT_EQ(Call("ini_close", {}), "\"\"");

  Call("ini_open", {S("conf.ini")});
  Call("ini_write_real", {S("video"), S("height"), N(2)});
  Call("ini_write_string", {S("audio"), S("on"), N(1)});
  Call("ini_open", {S("")});  // no name: the open file stays
  EXPECT_EQ(Call("ini_read_string", {S("video"), S("height"), S("?")}), "\"2.000000\"");
  // Opening another file writes this one first; the game's copy stays.
  Call("ini_open", {S("other.ini")});
  EXPECT_EQ(ReadText(Save() + "conf.ini"), "[video]\r\nwidth=\"640\"\r\nheight=\"2.000000\"\r\n[audio]\r\non=\"1\"\r\n");
  EXPECT_EQ(ReadText(Game() + "/conf.ini"), "\xEF\xBB\xBF[video]\nwidth=640\n");
  Call("ini_open", {S("conf.ini")});
  EXPECT_EQ(Call("ini_read_real", {S("video"), S("height"), N(0)}), "2");
  EXPECT_EQ(Call("ini_key_exists", {S("audio"), S("on")}), "1");
  EXPECT_EQ(Call("ini_section_exists", {S("nope")}), "0");
  Call("ini_key_delete", {S("video"), S("width")});
  Call("ini_section_delete", {S("audio")});
  // The flush command saves and keeps the file open; the section itself
  // stores nothing.
  Call("ini_write_string", {S("SYSTEM_COMMAND"), S("INI_FILE_FLUSH"), S("NOW")});
  EXPECT_EQ(ReadText(Save() + "conf.ini"), "[video]\r\nheight=\"2.000000\"\r\n");
  Call("ini_write_string", {S("SYSTEM_COMMAND"), S("other"), S("x")});
  EXPECT_EQ(Call("ini_section_exists", {S("SYSTEM_COMMAND")}), "0");
  EXPECT_EQ(Call("ini_close", {}), "\"[video]\r\nheight=\"2.000000\"\r\n\"");
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// A write that fails leaves the old file whole and is reported; a write
// that succeeds leaves no temporary file beside it.
TEST_F(FileBuiltinTest, IniFilesAreReplacedWholeOrNotAtAll) {
  Call("ini_open", {S("settings.ini")});
  Call("ini_write_string", {S("a"), S("k"), S("1")});
  Call("ini_close", {});
  EXPECT_EQ(ReadText(Save() + "settings.ini"), "[a]\r\nk=\"1\"\r\n");
  int entries = 0;
  if (DIR* d = opendir(Save().c_str())) {
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 1);
  // A folder (not empty) where the file would go: nothing replaces it,
  // the failure is reported and no temporary file stays.
  ASSERT_EQ(mkdir((Save() + "busy.ini").c_str(), 0755), 0);
  WriteText(Save() + "busy.ini/keep", "x");
  Call("ini_open", {S("busy.ini")});
  Call("ini_write_string", {S("a"), S("k"), S("2")});
  Call("ini_close", {});
  EXPECT_EQ(ReadText(Save() + "busy.ini/keep"), "x");
  EXPECT_NE(Texts().find("Unable to write '" + Save() + "busy.ini'"), std::string::npos);
  entries = 0;
  if (DIR* d = opendir(Save().c_str())) {
    while (dirent* e = readdir(d)) entries += e->d_name[0] != '.';
    closedir(d);
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(FileBuiltinTest, IniReadsDefaultsTextsAndErrors) {
  Call("ini_open_from_string", {S("[s]\nword=abc\nnum=7.5x\n")});
  struct Case {
    const char* builtin;
    const char* key;
    RValue fallback;
    const char* expected;
  } cases[] = {
      {"ini_read_real", "word", N(9), "0"},  // present: atof, not the default
      {"ini_read_real", "num", N(9), "7.5"},
      {"ini_read_real", "none", N(9), "9"},
      {"ini_read_string", "word", N(9), "\"abc\""},
      {"ini_read_string", "none", N(3), "\"3\""},
      {"ini_read_string", "none", N(2.5), "\"2.50\""},
  };
  for (Case& c : cases) EXPECT_EQ(Call(c.builtin, {S("s"), S(c.key), c.fallback}), c.expected) << c.key;
  EXPECT_EQ(Call("ini_read_string", {S("s"), S("none"), S("dflt")}), "\"dflt\"");
  // Text from a string is never written, but closing gives it back.
  Call("ini_write_string", {S("s"), S("new"), S("v")});
  EXPECT_EQ(Call("ini_close", {}), "\"[s]\r\nword=\"abc\"\r\nnum=\"7.5x\"\r\nnew=\"v\"\r\n\"");

  const std::vector<std::pair<const char*, std::vector<RValue>>> calls = {
      {"ini_read_string", {S("s"), S("k"), S("d")}}, {"ini_read_real", {S("s"), S("k"), N(4)}},
      {"ini_key_exists", {S("s"), S("k")}},         {"ini_section_exists", {S("s")}},
      {"ini_write_string", {S("s"), S("k"), S("v")}}, {"ini_write_real", {S("s"), S("k"), N(1)}},
      {"ini_key_delete", {S("s"), S("k")}},         {"ini_section_delete", {S("s")}},
  };
  for (const auto& [name, args] : calls) Call(name, args);
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           "Trying to read from undefined INI file", "Trying to read from undefined INI file",
                           "Trying to read from undefined INI file", "Trying to read from undefined INI file",
                           "Trying to write to undefined INI file", "Trying to write to undefined INI file",
                           "Trying to change undefined INI file", "Trying to change undefined INI file"}));
  EXPECT_EQ(ini_read_real_direct("s", "k", 6.5), 6.5);
  ini_open_direct("direct.ini");
  EXPECT_EQ(Call("ini_section_exists", {S("s")}), "0");
}

}  // namespace
