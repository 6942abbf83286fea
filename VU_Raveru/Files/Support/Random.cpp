#include "VU_Raveru/Files/Support/Random.h"

namespace {
constexpr RandomState StartState() {
  RandomState state{};
  RandomState_Fill(&state, 0);
  state.m_seed = 0;
  return state;
}
}  // namespace

constinit RandomState g_RandomState = StartState();
