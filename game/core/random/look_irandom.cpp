#include <cstdint>

#include "game/core/Random.h"

namespace {
uint64_t g_lookState = 0x9E3779B97F4A7C15ull;

// xorshift64*: the next 53 bits as a fraction in [0, 1).
double look_next() {
  g_lookState ^= g_lookState >> 12;
  g_lookState ^= g_lookState << 25;
  g_lookState ^= g_lookState >> 27;
  return static_cast<double>((g_lookState * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}
}  // namespace

V look_irandom(const V& n) { return floor(V(look_next()) * n); }
