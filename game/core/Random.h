// Deterministic random and choice of the game: drawn from the global
// `seed` (MINSTD) in online play, from the engine generator offline.
#pragma once
#include <initializer_list>

#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(is_online_play)
QTX_DECLARE_SCRIPT(drandom)
QTX_DECLARE_SCRIPT(drandom_range)
QTX_DECLARE_SCRIPT(dirandom)
QTX_DECLARE_SCRIPT(dirandom_range)
QTX_DECLARE_SCRIPT(drandom_override_seed)
QTX_DECLARE_SCRIPT(drandom_override_seed_reset)
QTX_DECLARE_SCRIPT(dchoose)
QTX_DECLARE_SCRIPT(choose_ex)

// One step of the shared generator: seed = (seed * 48271) mod (2^31 - 1),
// in reals so that any state below 2^37 steps exactly; the fraction
// seed / (2^31 - 1) of the new state.
V drandom_step();

// The generator of presentation (effects, sparks, wobble, voices): a
// sequence of its own, so that how things look or sound never moves the
// engine generator that the simulation draws from and peers stay in step. fx_random(n): a real in [0, n);
// fx_random_range(a, b): a real in [a, b); fx_irandom_range(a, b): a whole
// number from a to b inclusive; fx_choose: one of its values.
V fx_random(const V& n);
V fx_random_range(const V& a, const V& b);
V fx_irandom_range(const V& a, const V& b);
V fx_choose(std::initializer_list<V> values);
