#include <cstdint>

#include "game/core/Random.h"

namespace {

// splitmix64 from a fixed start: the same looks in every run.
uint64_t g_fxState = 0x2545F4914F6CDD1DULL;

// The next fraction in [0, 1), 53 bits.
V fx_unit() {
  uint64_t z = (g_fxState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return V(static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0));
}

}  // namespace

V fx_random(const V& n) { return fx_unit() * n; }

V fx_random_range(const V& a, const V& b) { return a + fx_unit() * (b - a); }

V fx_irandom_range(const V& a, const V& b) {
  V low = floor(a), high = floor(b);
  return low + floor(fx_unit() * (high - low + 1));
}

V fx_choose(std::initializer_list<V> values) {
  V i = floor(fx_unit() * V(static_cast<int>(values.size())));
  return values.begin()[i.Int()];
}
