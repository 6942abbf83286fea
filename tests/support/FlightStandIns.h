// Stand-in for what flying objects need from subsystems not built yet:
// the gravity rule of the bombs' scripts.
#pragma once
#include "game/qtx/Script.h"

namespace flight_standins {

// The gravity of the calling flyer per step: 0.5, 0.22 when light or on a
// one-tile hop in low gravity, times 0.44 in low gravity unless a hop or
// exempt.
inline qtx::V Gravity() {
  static const qtx::SelfVar light("midair_pr_light"), hop("midair_1tile_hop"), exempt("midair_ignore_low_gravity");
  static const qtx::Global low("low_gravity_mode");
  qtx::V g = 0.5;
  if (light || (hop && low)) g = 0.22;
  if (low && !hop && !exempt) g = g * 0.44;
  return g;
}

// Enters the gravity (after the game booted); Leave takes it out again.
inline void Enter() { qtx::SetStubStandIn("midair_get_gravity", Gravity); }
inline void Leave() { qtx::SetStubStandIn("midair_get_gravity", nullptr); }

}  // namespace flight_standins
