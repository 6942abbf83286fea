#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VU_Raveru/Files/Support/Support_Utils.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

TEST(FilenameGetDirectoryTest, CutsAtTheLastSeparator) {
  const struct { const char* path; bool keep; const char* dir; } cases[] = {
      {"a/b/c.txt", false, "a/b"}, {"a/b/c.txt", true, "a/b/"}, {"a\\b/c\\d", true, "a\\b/c\\"},
      {"c.txt", true, ""},         {"/c.txt", true, ""},          {"", false, ""},
      {nullptr, true, ""},
  };
  for (const auto& c : cases) {
    char* dir = Filename_GetDirectory(c.path, c.keep);
    EXPECT_EQ(std::string(dir), c.dir) << (c.path ? c.path : "null");
    MemFree(dir);
  }
}

TEST(NextPowerOfTwoTest, RoundsUp) {
  const uint32_t cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1024, 1024}, {1025, 2048},
                               {0x80000000u, 0x80000000u}};
  for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(WideStringCompareTest, FirstDifferenceDecidesAtEveryOffset) {
  std::vector<uint16_t> a(70), b;
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint16_t>(0x7F00 + i * 13);
  EXPECT_EQ(WideStringCompare(a.data(), a.data(), 70), 0);
  for (int32_t at = 0; at < 70; ++at) {
    b = a;
    b[at] = 0xFFFF;  // above every unit of a: unsigned comparison
    EXPECT_EQ(WideStringCompare(a.data(), b.data(), 70), -1) << at;
    EXPECT_EQ(WideStringCompare(b.data(), a.data(), 70), 1) << at;
    EXPECT_EQ(WideStringCompare(a.data(), b.data(), at), 0) << at;  // the difference is outside the run
    if (at + 1 < 70) b[at + 1] = 0;  // a later difference does not matter
    EXPECT_EQ(WideStringCompare(a.data(), b.data(), 70), -1) << at;
  }
}

}  // namespace

TEST(TextCompareTest, CaseBlindAndBounded) {
  EXPECT_EQ(Text_CompareNoCase("Sprites", "sPRITES", 7), 0);
  EXPECT_EQ(Text_CompareNoCase("texpage_A", "TEXPAGE_b", 8), 0);  // only 8 compared
  EXPECT_LT(Text_CompareNoCase("texpage_A", "TEXPAGE_b", 9), 0);
  EXPECT_GT(Text_CompareNoCase("b", "A", 1), 0);
  EXPECT_EQ(Text_CompareNoCase("x", "y", 0), 0);
}
