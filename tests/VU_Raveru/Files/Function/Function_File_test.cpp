// The text and binary file builtins in a private save area: round trips,
// line reading, appending, the file-number rules and their reports.
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_DS_Grid.h"
#include "VU_Raveru/Files/Function/Function_DS_Tables.h"
#include "VU_Raveru/Files/Function/Function_File.h"
#include "VU_Raveru/Files/IO/LoadSave.h"
#include "VU_Raveru/Win32/Runner_CommandLine.h"
#include "tests/support/SandboxBuiltins.h"

namespace {

class FileBuiltinTest : public SandboxBuiltinTest {
 protected:
  void SetUp() override {
    SandboxBuiltinTest::SetUp();
    FileFunctions_Register();
  }
  void TearDown() override {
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
  EXPECT_EQ(Call("load_csv", {S("missing.csv")}), "-1");
  DsTables_FreeAll();
}

}  // namespace
