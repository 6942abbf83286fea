// Every builtin keeps its index. The registration of every family, run as
// the start-up runs it, must give the rows of Builtin_Indices.txt beside
// this file: one name a line, the line's number less one is the row's
// index. A deliberate change (a new family, a stub that a subsystem now
// builds) replaces the file with the list the failing run writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VU_Raveru/Files/Function/Function_Table.h"
#include "support/Runtime.h"
#include "support/Sources.h"

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The differences of two lists as a short edit script ("-12 name": a row of
// the expected list that is gone, "+12 name": a row that came), from their
// longest common subsequence; at most limit lines.
std::vector<std::string> Differences(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                                     size_t limit) {
  const size_t n = expected.size(), m = actual.size();
  std::vector<std::vector<uint16_t>> common(n + 1, std::vector<uint16_t>(m + 1, 0));
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      common[i][j] = expected[i] == actual[j] ? common[i + 1][j + 1] + 1
                                              : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> out;
  size_t i = 0, j = 0;
  while ((i < n || j < m) && out.size() < limit) {
    if (i < n && j < m && expected[i] == actual[j]) {
      ++i;
      ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      out.push_back(std::string(1, '+').append(std::to_string(j)).append(" ").append(actual[j]));
      ++j;
    } else {
      out.push_back(std::string(1, '-').append(std::to_string(i)).append(" ").append(expected[i]));
      ++i;
    }
  }
  return out;
}

class BuiltinIndicesTest : public RuntimeTest {
 protected:
  void TearDown() override {
    Function_Free();
    RuntimeTest::TearDown();
  }
};

TEST_F(BuiltinIndicesTest, EveryBuiltinKeepsItsIndex) {
  const std::filesystem::path golden =
      std::filesystem::path(DRU_SOURCE_DIR) / "tests/VU_Raveru/Files/Run/Builtin_Indices.txt";
  const std::vector<std::string> expected = ReadLines(golden);
  ASSERT_GT(expected.size(), 1000u) << golden;

  Function_Free();
  InitQTXFunctions();
  std::vector<std::string> actual;
  for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) actual.push_back(g_pBuiltinFunctions[i].m_pName);

  if (actual == expected) return;
  const std::filesystem::path written = std::filesystem::current_path() / "Builtin_Indices.txt";
  {
    std::ofstream out(written);
    for (const std::string& name : actual) out << name << "\n";
  }
  ADD_FAILURE() << expected.size() << " rows expected, " << actual.size() << " registered; the differences:\n"
                << Joined(Differences(expected, actual, 60)) << "the registered list is in " << written.string();
}

TEST(BuiltinIndicesDiffTest, NamesTheRowsThatWentAndCame) {
  const std::vector<std::string> expected = {"a", "b", "c", "d"};
  const std::vector<std::string> actual = {"a", "c", "x", "d", "e"};
  EXPECT_EQ(Differences(expected, actual, 10), (std::vector<std::string>{"-1 b", "+2 x", "+4 e"}));
  EXPECT_EQ(Differences(expected, actual, 2), (std::vector<std::string>{"-1 b", "+2 x"}));
  EXPECT_TRUE(Differences(expected, expected, 10).empty());
}

}  // namespace
