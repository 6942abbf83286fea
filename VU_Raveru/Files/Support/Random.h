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

// Keeps the seed and refills the state from it; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
// The next 32-bit output of the generator (WELL512a).
uint32_t Random_Next32();
inline uint32_t Random_Next() { return Random_Next32(); }
// The next output modulo |n|: an integer in [0, |n|); 0 for n = 0 (nothing
// is drawn then).
int32_t Random_Int(int32_t n);
// The next output times 2^-32, times x: a real in [0, x).
double Random_Real(double x);
// A 63-bit draw (low half first, then high half) modulo |n| with the sign
// of n: 0 <= |r| < |n|. n = 0 draws nothing and gives 0.
int64_t Random_Int64Below(int64_t n);

// Copies the whole generator state (words, index, seed) into record, and
// back from it.
void Random_SaveState(RandomState* record);
void Random_RestoreState(const RandomState* record);

// A new NUL-terminated byte string (engine allocator) of the low bytes of
// the UTF-16 units of text, up to its terminator; null for a null text.
char* Text_NarrowWide(const char16_t* text);
