#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_dodge_bomb)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);

// Dodge bombs stay off goal floors and knock-out tiles.
QTX_SCRIPT(accessible_dodge_bomb) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (tile_map_kind0[tx][ty] == 272) return V(false);
  V k1 = tile_map_kind1[tx][ty];
  if (k1 == 26 || k1 == 45) return V(false);
  return accessible_bomb(tx, ty);
}
