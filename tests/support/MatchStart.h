// The match state that new bombs and items read, as the match start and the
// match controller's creation leave it: the ring of chain counters and its
// cursor, the shared priority fraction of queued objects, and the Soft
// layers of the running room as its room start prepares them (a room
// without Soft layers draws none).
#pragma once
#include "support/BattleRoomStart.h"
#include "support/GameCode.h"

namespace matchstart {

inline void BombGlobals() {
  using V = qtx::V;
  GameCodeTest::SetGlobal("score_chain", GameCodeTest::Zeros(256));
  GameCodeTest::SetGlobal("score_chain_i", V(0.0));
  GameCodeTest::SetGlobal("obj_priority_iter", V(0.0));
  GameCodeTest::SetGlobal("obj_priority_iter_delta", V(0.004));
  if (GameCodeTest::Global("layer_soft_tilemap").IsUndefined()) battleroom::RunScript("tilesy_soft_prepare_layers");
}

}  // namespace matchstart
