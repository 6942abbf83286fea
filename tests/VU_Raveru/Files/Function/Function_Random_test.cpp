// Random builtins and their direct entry points: the draws each consumes
// from the engine generator, the ranges (reversed bounds, negative n), the
// seed and its lock.
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Random.h"
#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Files/Function/Function_Language.h"

namespace {

using namespace testvalues;

constexpr double kTwoTo32 = 4294967296.0;

class RandomTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Language_AddBuiltins();
    g_fRandomSeedLocked = false;
  }
  void TearDown() override {
    g_fRandomSeedLocked = false;
    BuiltinTest::TearDown();
  }
};

// A seeded sequence of builtin calls gives exactly what the generator's
// outputs give when combined by hand, and each call consumes its share.
TEST_F(RandomTest, SeededCallsFollowTheGeneratorOutputs) {
  Random_SetSeed(42);
  std::vector<uint32_t> out(16);
  for (uint32_t& o : out) o = Random_Next32();
  auto Int64Below = [](uint32_t low, uint32_t high, int64_t n) {
    uint64_t draw = ((static_cast<uint64_t>(high) << 32) | low) & 0x7FFFFFFFFFFFFFFFull;
    uint64_t magnitude = n < 0 ? 0ull - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    int64_t r = static_cast<int64_t>(draw % magnitude);
    return static_cast<double>(n < 0 ? -r : r);
  };

  RValue_AssignReal(&m_result, 0);
  Call("random_set_seed", {Real(42)});
  EXPECT_EQ(RValue_Kind(&m_result), VALUE_REAL);
  EXPECT_EQ(m_result.val, 0.0);
  EXPECT_EQ(RealResult("random", {Real(10)}), 10 * (out[0] / kTwoTo32));
  EXPECT_EQ(RealResult("random_range", {Real(3), Real(1)}), 1 + (out[1] / kTwoTo32) * 2);
  EXPECT_EQ(RealResult("irandom", {Real(6)}), Int64Below(out[2], out[3], 7));
  EXPECT_EQ(RealResult("irandom_range", {Real(10), Real(20)}), 10 + Int64Below(out[4], out[5], 11));
  EXPECT_EQ(RealResult("choose", {Real(5), Real(6), Real(7)}), 5 + static_cast<double>(out[6] % 3));
  EXPECT_EQ(RealResult("irandom", {Real(-4)}), Int64Below(out[7], out[8], -5));
  // irandom(0) is 0 and still takes two outputs.
  EXPECT_EQ(RealResult("irandom", {Real(0)}), 0.0);
  EXPECT_EQ(RealResult("random", {Real(1)}), out[11] / kTwoTo32);
}

// The direct entry points draw the same values as their builtins.
TEST_F(RandomTest, DirectEntryPointsMatchTheBuiltins) {
  Random_SetSeed(7);
  std::vector<double> builtin;
  builtin.push_back(RealResult("random", {Real(100)}));
  builtin.push_back(RealResult("random_range", {Real(-5), Real(5)}));
  builtin.push_back(RealResult("irandom", {Real(1000)}));
  builtin.push_back(RealResult("irandom_range", {Real(-50), Real(50)}));
  builtin.push_back(RealResult("choose", {Real(1), Real(2), Real(3), Real(4)}));

  Random_SetSeed(7);
  EXPECT_EQ(random_direct(100), builtin[0]);
  EXPECT_EQ(random_range_direct(-5, 5), builtin[1]);
  EXPECT_EQ(irandom_direct(1000), builtin[2]);
  EXPECT_EQ(irandom_range_direct(-50, 50), builtin[3]);
  RValue values[4] = {Real(1), Real(2), Real(3), Real(4)};
  RValue* pointers[4] = {&values[0], &values[1], &values[2], &values[3]};
  Value chosen;
  EXPECT_EQ(choose_direct(chosen.v, 4, pointers).val, builtin[4]);
}

struct RangeCase {
  const char* name;
  std::vector<double> args;
  double low;
  double high;
  bool highIncluded;
};

// Many draws stay within the range, and the integer forms reach both ends.
TEST_F(RandomTest, RangesWithReversedBoundsAndNegativeN) {
  const RangeCase cases[] = {
      {"irandom", {-3}, -3, 0, true},       {"irandom", {2.9}, 0, 2, true},
      {"irandom", {0}, 0, 0, true},         {"irandom_range", {7, 3}, 3, 7, true},
      {"irandom_range", {5, 5}, 5, 5, true}, {"irandom_range", {-2, -6}, -6, -2, true},
      {"random_range", {3, 1}, 1, 3, false}, {"random_range", {5, 5}, 5, 5, true},
      {"random", {-2}, -2, 0, true},
  };
  Random_SetSeed(1234);
  for (const RangeCase& c : cases) {
    std::set<double> seen;
    for (int i = 0; i < 400; ++i) {
      double r = c.args.size() == 1 ? RealResult(c.name, {Real(c.args[0])}) : RealResult(c.name, {Real(c.args[0]), Real(c.args[1])});
      ASSERT_GE(r, c.low) << c.name;
      if (c.highIncluded)
        ASSERT_LE(r, c.high) << c.name;
      else
        ASSERT_LT(r, c.high) << c.name;
      seen.insert(r);
    }
    if (std::string(c.name).rfind("irandom", 0) == 0) {
      EXPECT_TRUE(seen.count(c.low)) << c.name << " never gave " << c.low;
      EXPECT_TRUE(seen.count(c.high)) << c.name << " never gave " << c.high;
    }
  }
}

TEST_F(RandomTest, ChooseCopiesAnArgumentOfAnyKindAndDrawsNothingWhenEmpty) {
  Random_SetSeed(99);
  uint32_t first = Random_Next32();
  Random_SetSeed(99);
  Call("choose", {});
  EXPECT_EQ(RValue_Kind(&m_result), VALUE_REAL);
  EXPECT_EQ(m_result.val, 0.0);
  EXPECT_EQ(Random_Next32(), first);  // nothing drawn

  Value text;
  RValue_SetString(&text.v, "picked");
  Random_SetSeed(5);
  for (int i = 0; i < 20; ++i) {
    Call("choose", {text.v, text.v});
    ASSERT_EQ(RValue_Kind(&m_result), VALUE_STRING);
    EXPECT_STREQ(RValue_GetString(&m_result), "picked");
  }
}

TEST_F(RandomTest, SeedIsKeptAsUnsigned32Bits) {
  Call("random_set_seed", {Real(-1)});
  EXPECT_EQ(RealResult("random_get_seed", {}), 4294967295.0);
  Call("random_set_seed", {Real(12345)});
  EXPECT_EQ(RealResult("random_get_seed", {}), 12345.0);
}

// randomize returns the seed it set, and the generator then runs from it.
TEST_F(RandomTest, RandomizeReseedsFromTheClock) {
  double seed = RealResult("randomize", {});
  EXPECT_EQ(RealResult("random_get_seed", {}), seed);
  uint32_t next = Random_Next32();
  Random_SetSeed(static_cast<uint32_t>(seed));
  EXPECT_EQ(Random_Next32(), next);
  EXPECT_GE(Function_FindBuiltin("randomise"), 0);
}

// While networking holds the seed, neither builtin changes it, even when
// the report does not end the script.
TEST_F(RandomTest, LockedSeedIsRefused) {
  Random_SetSeed(77);
  g_fRandomSeedLocked = true;
  Call("random_set_seed", {Real(5)});
  Call("randomize", {});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0], "The random number seed is set to be read-only");
  EXPECT_EQ(Reports()[1], "The random number seed is set to be read-only");
  EXPECT_EQ(g_RandomState.m_seed, 77u);
}

}  // namespace
