#include "game/bombs/Bombs.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(create_stage_neutral_explosion)
QTX_GLOBAL(score_chain_i);
QTX_SELF(score_chain);
static const qtx::Global chain_counters("score_chain");

// An explosion of no player raised by a stage gimmick: a soft block burns
// for 30 frames; otherwise a centre flame with a new chain number, and
// four wings (less the one back towards skip_dir) unless a bomb or an
// item lies on the tile.
QTX_SCRIPT(create_stage_neutral_explosion) {
  const V gx = arg(0), gy = arg(1), range = arg(2), skip_dir = arg(3);
  if (is_soft_on_spot(gx, gy)) {
    tilesy_soft_blow_up(gx, gy, 30);
    return V();
  }
  const bool occupied = is_bomb_on_spot(gx, gy) || is_item_on_spot(gx, gy);
  score_chain = score_chain_i;
  chain_counters[score_chain_i] = 0;
  score_chain_i = (score_chain_i + 1) % array_length(chain_counters);
  const V flame = explosion_create(gx, gy, 0, -1, -1, 0, 0, 32, 32);
  if (instance_exists(flame)) dot(flame, score_chain) = score_chain;
  if (occupied) return V();
  for (int i = 0; i < 4; ++i) {
    if (skip_dir >= 0 && (skip_dir + 2) % 4 == i) continue;
    const V wing = explosion_wing_create(gx, gy, i, -1, 0, 0, 32, 32, 1, range, 1);
    dot(wing, score_chain) = score_chain;
  }
  return V();
}
