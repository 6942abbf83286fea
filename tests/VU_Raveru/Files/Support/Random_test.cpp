#include <gtest/gtest.h>

#include <string>

#include "VU_Raveru/Files/Support/Random.h"
#include "VU_Raveru/Platform/MemoryManager.h"

namespace {

TEST(RandomStateTest, StartsWithTheWordsOfSeedZero) {
  const uint32_t first[] = {38, 162, 567, 1890};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g_RandomState.m_state[i], first[i]) << i;
  EXPECT_EQ(g_RandomState.m_index, 0u);
  EXPECT_EQ(g_RandomState.m_seed, 0u);
  // Each word is below 65536 and feeds the next.
  uint32_t x = 0;
  for (uint32_t word : g_RandomState.m_state) {
    EXPECT_LT(word, 65536u);
    EXPECT_EQ(word, (x * 214013u + 2531011u) >> 16);
    x = word;
  }
}

TEST(RandomStateTest, FillingKeepsTheSeedAndRewindsTheIndex) {
  RandomState state{};
  state.m_index = 9;
  state.m_seed = 1234;
  RandomState_Fill(&state, 0);
  EXPECT_EQ(state.m_index, 0u);
  EXPECT_EQ(state.m_seed, 1234u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(state.m_state[i], g_RandomState.m_state[i]) << i;
  // A seed whose product wraps past 32 bits.
  RandomState_Fill(&state, 0xFFFFFFFFu);
  EXPECT_EQ(state.m_state[0], ((0xFFFFFFFFu * 214013u) + 2531011u) >> 16);
}

}  // namespace

namespace {

// Outputs of the generator from a reference model of WELL512a seeded by
// the same LCG fill.
TEST(RandomGeneratorTest, OutputsMatchTheReferenceSequence) {
  const uint32_t fromStart[] = {0xcf0c5fec, 0xe6e40fce, 0x4d8d590e, 0xee447205, 0x8ca676e8};
  for (uint32_t expected : fromStart) EXPECT_EQ(Random_Next32(), expected);

  EXPECT_EQ(Random_SetSeed(12345), 12345u);
  EXPECT_EQ(g_RandomState.m_seed, 12345u);
  const uint32_t seeded[] = {0x9f2e1bc8, 0xea6d9b00, 0x3610b680, 0x57740f7f, 0x855f164b, 0x7c933449, 0xb6eed111,
                             0xec909511, 0x90c830ac, 0x1dc4eb84, 0x32aa4918, 0x8e0ec0e4, 0x4034df40, 0x28d1b568,
                             0x85df6db0, 0x53bbf5d7, 0xf34e2e2d, 0x43e78af1, 0xfac4b81d, 0xca995d5c};
  // Twenty outputs wrap the 16-word state.
  for (uint32_t expected : seeded) EXPECT_EQ(Random_Next(), expected);
}

TEST(RandomGeneratorTest, SeedZeroRepeatsTheStartSequenceAndReseedingRepeats) {
  uint32_t first[40];
  for (uint32_t& v : first) v = Random_Next32();
  Random_SetSeed(0);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Random_Next32(), first[i]) << i;

  Random_SetSeed(777);
  uint32_t again[10];
  for (uint32_t& v : again) v = Random_Next32();
  Random_SetSeed(777);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random_Next32(), again[i]) << i;
}

TEST(RandomGeneratorTest, IntegerAndRealDrawsScaleTheNextOutput) {
  Random_SetSeed(42);
  EXPECT_EQ(Random_Int(7), 6);
  Random_SetSeed(42);
  EXPECT_EQ(Random_Int(-7), 6);  // the magnitude of n
  Random_SetSeed(42);
  EXPECT_DOUBLE_EQ(Random_Real(1), 0.11948629561811686);
  Random_SetSeed(42);
  EXPECT_DOUBLE_EQ(Random_Real(10), 1.1948629561811686);
  // n = 0 draws nothing.
  Random_SetSeed(42);
  EXPECT_EQ(Random_Int(0), 0);
  EXPECT_EQ(Random_Int(7), 6);
  for (int i = 0; i < 2000; ++i) {
    double r = Random_Real(1);
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

TEST(RandomGeneratorTest, Int64BelowTakesLowThenHighHalfAndTheSignOfN) {
  struct Case {
    int64_t n;
    int64_t expected;
  } cases[] = {
      {1000, 412},
      {-1000, -412},
      {INT64_MAX, 6781288774284781412},
      {1, 0},
  };
  for (const Case& c : cases) {
    Random_SetSeed(42);
    EXPECT_EQ(Random_Int64Below(c.n), c.expected) << c.n;
    EXPECT_EQ(g_RandomState.m_index, 14u) << "two outputs drawn";
  }
  // The magnitude of the most negative n does not overflow.
  Random_SetSeed(42);
  int64_t r = Random_Int64Below(INT64_MIN);
  EXPECT_LE(r, 0);
  // n = 0 draws nothing and gives 0.
  Random_SetSeed(42);
  EXPECT_EQ(Random_Int64Below(0), 0);
  EXPECT_EQ(g_RandomState.m_index, 0u);
}

TEST(RandomGeneratorTest, Int64BelowCoversItsRange) {
  // irandom(-3) asks for -4: values -3 .. 0, every one of them.
  bool seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    int64_t r = Random_Int64Below(-4);
    ASSERT_GE(r, -3);
    ASSERT_LE(r, 0);
    seen[-r] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random_Int64Below(1), 0);  // irandom(0)
}

}  // namespace

namespace {

TEST(RandomStateTest, SavingAndRestoringRepeatsTheOutputs) {
  Random_SetSeed(99);
  for (int i = 0; i < 5; ++i) Random_Next32();
  RandomState saved;
  Random_SaveState(&saved);
  EXPECT_EQ(saved.m_seed, 99u);
  uint32_t drawn[20];
  for (uint32_t& v : drawn) v = Random_Next32();
  Random_SetSeed(5);  // disturb everything, the kept seed too
  Random_RestoreState(&saved);
  EXPECT_EQ(g_RandomState.m_seed, 99u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random_Next32(), drawn[i]) << i;
}

TEST(RandomGeneratorTest, IntAndRealStayInRange) {
  EXPECT_EQ(Random_Int(0), 0);
  Random_SetSeed(3);
  for (int i = 0; i < 2000; ++i) {
    int32_t v = Random_Int(-7);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
    double r = Random_Real(1.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
  }
}

TEST(TextNarrowWideTest, KeepsTheLowBytes) {
  const char16_t text[] = {u'A', u'b', 0x00E9, 0x0141, 0};
  char* narrow = Text_NarrowWide(text);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(std::string(narrow), std::string("Ab\xE9\x41"));
  MemFree(narrow);
  EXPECT_EQ(Text_NarrowWide(nullptr), nullptr);
}

}  // namespace
