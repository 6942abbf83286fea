#include <gtest/gtest.h>

#include "VU_Raveru/Files/Support/Random.h"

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
