#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Code/Console.h"
#include "VU_Raveru/Files/Debug/Debug_Link.h"

namespace {

std::string TempPath(const char* name) {
  std::string path = testing::TempDir() + name;
  std::remove(path.c_str());
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> g_callbackTexts;
void RecordText(const char* text) { g_callbackTexts.emplace_back(text); }

}  // namespace

TEST(ConsoleOutput, OutputFileIsAppendedAndStdoutGetsPlainLineEnds) {
  std::string path = TempPath("console_output.txt");
  WriteFile(path, "old\n");
  Console_SetOutputFile(path.c_str());

  testing::internal::CaptureStdout();
  g_pOutputConsole->Output("a\r\nb\n\rc\n");
  g_pOutputConsole->Output("%s|%d\n", "d", 5);
  g_pDebugConsole->Output("debug only\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\nc\nd|5\ndebug only\n");
  EXPECT_EQ(ReadFile(path), "old\na\r\nb\n\rc\nd|5\n");

  Console_SetOutputFile(nullptr);
  testing::internal::CaptureStdout();
  g_pOutputConsole->Output("not in the file\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadFile(path), "old\na\r\nb\n\rc\nd|5\n");
  std::remove(path.c_str());
}

TEST(ConsoleOutput, DebugOutputFileAndTheSilentConsole) {
  std::string path = TempPath("console_debug.txt");
  testing::internal::CaptureStdout();
  g_pSilentConsole->Output("dropped\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  Console_SetDebugOutputFile(path.c_str());
  testing::internal::CaptureStdout();
  g_pSilentConsole->Output("loading\n");
  g_pDebugConsole->Output("detail\n");
  g_pOutputConsole->Output("plain\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "loading\ndetail\nplain\n");
  // Only the debug console writes the debug output file.
  EXPECT_EQ(ReadFile(path), "detail\n");
  std::remove(path.c_str());
}

TEST(ConsoleOutput, TextsAreCut) {
  std::string longText(5000, 'y');
  testing::internal::CaptureStdout();
  g_pOutputConsole->Output("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(4095, 'y'));

  testing::internal::CaptureStdout();
  Console_Printf("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(1023, 'y'));

  testing::internal::CaptureStdout();
  g_pOutputConsole->Output(nullptr);
  Console_Printf(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ConsoleOutput, CallbackDebuggerAndOutputDebugStringSeeTheRawText) {
  g_pConsoleTextCallback = RecordText;
  g_fDebugWantsConsoleOutput = true;
  g_fOutputDebugString = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  g_pOutputConsole->Output("x\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "x\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\n");
  EXPECT_EQ(g_callbackTexts, std::vector<std::string>{"x\r\n"});
  EXPECT_STREQ(Debug_PendingConsoleText(), "x\r\n");
  g_pConsoleTextCallback = nullptr;
}

TEST(ErrStreamConsole, AppendsAndGrowsByTextPlus1024) {
  TErrStreamConsole stream;
  EXPECT_EQ(stream.m_capacity, 102400);
  EXPECT_STREQ(stream.Text(), "");
  EXPECT_STREQ(stream.Output("%s %d", "n", 1), "n 1");

  std::string piece(2000, 'p');
  std::string expected = "n 1";
  int32_t capacityBefore = 0;
  for (int i = 0; i < 60; ++i) {
    capacityBefore = stream.m_capacity;
    size_t stored = expected.size();
    const char* appended = stream.Output("%s", piece.c_str());
    EXPECT_EQ(appended, stream.Text() + stored);
    if (stored + piece.size() + 2 > static_cast<size_t>(capacityBefore)) {
      EXPECT_EQ(stream.m_capacity, capacityBefore + 2000 + 1024) << "write " << i;
    } else {
      EXPECT_EQ(stream.m_capacity, capacityBefore) << "write " << i;
    }
    expected += piece;
  }
  EXPECT_GT(stream.m_capacity, 102400);
  EXPECT_EQ(std::string(stream.Text()), expected);

  // One piece holds at most 16383 characters.
  TErrStreamConsole cut;
  std::string big(20000, 'b');
  cut.Output("%s", big.c_str());
  EXPECT_EQ(std::string(cut.Text()), std::string(16383, 'b'));
}
