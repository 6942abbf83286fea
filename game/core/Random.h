// Deterministic random and choice of the game: drawn from the global
// `seed` (MINSTD) in online play, from the engine generator offline.
#pragma once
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

// A whole number from 0 to n - 1 from the presentation generator: for
// choices that only decide how things look or sound, so the engine
// generator's draws stay in step between peers.
V look_irandom(const V& n);
