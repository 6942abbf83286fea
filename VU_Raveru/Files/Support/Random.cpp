#include "VU_Raveru/Files/Support/Random.h"

#include "VU_Raveru/Platform/MemoryManager.h"

namespace {
constexpr RandomState StartState() {
  RandomState state{};
  RandomState_Fill(&state, 0);
  state.m_seed = 0;
  return state;
}
}  // namespace

constinit RandomState g_RandomState = StartState();

uint32_t Random_SetSeed(uint32_t seed) {
  RandomState_Fill(&g_RandomState, seed);
  g_RandomState.m_seed = seed;
  return seed;
}

uint32_t Random_Next32() {
  uint32_t* state = g_RandomState.m_state;
  uint32_t i = g_RandomState.m_index;
  uint32_t a = state[i];
  uint32_t c = state[(i + 13) & 15];
  uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
  c = state[(i + 9) & 15];
  c ^= c >> 11;
  a = b ^ c;
  state[i] = a;
  uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
  i = (i + 15) & 15;
  a = state[i];
  state[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
  g_RandomState.m_index = i;
  return state[i];
}

int32_t Random_Int(int32_t n) {
  if (n == 0) return 0;
  uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return static_cast<int32_t>(Random_Next32() % magnitude);
}

double Random_Real(double x) {
  double fraction = static_cast<double>(Random_Next32()) * (1.0 / 4294967296.0);
  return x == 1.0 ? fraction : fraction * x;
}

int64_t Random_Int64Below(int64_t n) {
  if (n == 0) return 0;
  uint64_t low = Random_Next32();
  uint64_t high = Random_Next32();
  uint64_t draw = ((high << 32) | low) & 0x7FFFFFFFFFFFFFFFull;
  uint64_t magnitude = n < 0 ? 0ull - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  uint64_t r = draw % magnitude;
  return n < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
}

void Random_SaveState(RandomState* record) {
  if (record != nullptr) *record = g_RandomState;
}

void Random_RestoreState(const RandomState* record) {
  if (record == nullptr) return;
  g_RandomState = *record;
  g_RandomState.m_index &= 15;
}

char* Text_NarrowWide(const char16_t* text) {
  if (text == nullptr) return nullptr;
  size_t length = 0;
  while (text[length] != 0) ++length;
  char* out = static_cast<char*>(MemoryManager::Alloc(length + 1, "VU_Raveru\\Files\\Base\\Common", 205, true));
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
  out[length] = '\0';
  return out;
}
