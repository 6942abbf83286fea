#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_zizir_rocket)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);

// The rocket refuses the one-way floor from every side and bomb conveyors.
QTX_SCRIPT(accessible_zizir_rocket) {
  if (tile_map_kind0[arg(0)][arg(1)] == 279) return V(false);
  if (tile_map_kind1[arg(0)][arg(1)] == 36) return V(false);
  return accessible_bomb(arg(0), arg(1));
}
