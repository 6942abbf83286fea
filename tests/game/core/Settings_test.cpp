// Whole-number settings from the open ini file: rounded, then clamped to a
// range or checked against the allowed values.
#include <string>

#include "support/GameFolders.h"

namespace {

class SettingsTest : public GameFoldersTest {
 protected:
  void SetUp() override {
    GameFoldersTest::SetUp();
    Write(Save() + "config.ini",
          "[S]\nhalf_up=7.5\nhalf_down=6.5\nword=abc\nseven=7\nnine=9\ntwo=2\nfour=4\ntwo_four=2.4\n");
    Builtin("ini_open", {V("config.ini")});
  }
  static V Range(const char* key, const V& def, const V& low, const V& high) {
    return Script("ini_read_range_int", {V("S"), V(key), def, low, high});
  }
  static V Sane(const char* key, const V& def, const V& allowed) {
    return Script("ini_read_sane_int", {V("S"), V(key), def, allowed});
  }
  static V Allowed(std::initializer_list<double> values) { return Array(values); }
};

TEST_F(SettingsTest, RangeReadsRoundThenClamp) {
  struct Case {
    const char* key;
    double def, low, high, expected;
  } const cases[] = {
      {"missing", 5, 1, 3, 3},  {"missing", 2.5, 1, 3, 2}, {"half_up", 0, 0, 10, 8}, {"half_down", 0, 0, 10, 6},
      {"word", 0, 1, 4, 1},     {"seven", 0, 5, 2, 2},     {"missing", 0, 5, 2, 2}, {"seven", 0, -63, 63, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Range(c.key, V(c.def), V(c.low), V(c.high)).Num(), c.expected) << c.key << " " << c.low << ".." << c.high;
  EXPECT_TRUE(Reports().empty());
}

TEST_F(SettingsTest, SaneReadsGiveAnAllowedValueOrTheDefaultAsPassed) {
  const V oneToThree = Allowed({1, 2, 3});
  EXPECT_EQ(Sane("two", V(1.0), oneToThree).Num(), 2);
  EXPECT_EQ(Sane("four", V(1.0), oneToThree).Num(), 1);
  EXPECT_EQ(Sane("two_four", V(1.0), oneToThree).Num(), 2);
  EXPECT_EQ(Sane("missing", V(1.0), oneToThree).Num(), 1);
  EXPECT_EQ(Sane("missing", V(2.6), oneToThree).Num(), 3);  // round(2.6) is allowed
  const V oneTwo = Allowed({1, 2});
  EXPECT_EQ(Sane("missing", V(7.0), oneTwo).Num(), 7);
  EXPECT_EQ(Sane("nine", V(7.0), oneTwo).Num(), 7);
  // The default comes back exactly as passed, neither read nor rounded.
  EXPECT_EQ(Sane("nine", V(7.5), oneTwo).Num(), 7.5);
  // Nothing is allowed by an empty array or a value that is no array.
  EXPECT_EQ(Sane("two", V(0.0), Allowed({})).Num(), 0);
  EXPECT_EQ(Sane("two", V(0.0), V(2.0)).Num(), 0);
}

}  // namespace
