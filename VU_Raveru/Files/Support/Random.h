// State of the process-wide random generator: 16 state words, the current
// word and the last seed set.
#pragma once
#include <cstdint>

struct RandomState {
  uint32_t m_state[16];
  uint32_t m_index;
  uint32_t m_seed;
};

// Fills the 16 words from a seed: x = seed; for each word, x becomes
// ((x * 214013 + 2531011) mod 2^32) >> 16 and the word x. The index becomes
// 0; the kept seed is not touched.
constexpr void RandomState_Fill(RandomState* state, uint32_t seed) {
  uint32_t x = seed;
  for (uint32_t& word : state->m_state) {
    x = (x * 214013u + 2531011u) >> 16;
    word = x;
  }
  state->m_index = 0;
}

// The generator's state; at process start the one seed 0 gives, with the
// kept seed 0.
extern RandomState g_RandomState;
