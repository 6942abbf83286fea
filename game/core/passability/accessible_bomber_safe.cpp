#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber_safe)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_SELF(pr_drill);
QTX_SELF(can_wall_pass);
QTX_SELF(can_bomb_pass);
QTX_SELF(pr_bomb_punch);
QTX_SELF(steed);

// The CPU bomber's safety test: soft blocks and bombs it can get through
// count as open; no reservations, pushes or cover-up bombs.
QTX_SCRIPT(accessible_bomber_safe) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  if (bomber_blocked(tile_map_kind0[tx][ty])) return V(false);
  if (is_soft_on_spot(tx, ty) && (pr_drill || can_wall_pass)) return V(true);
  if (bomber_blocked(tile_map_kind1[tx][ty])) return V(false);
  if (is_bomb_on_spot(tx, ty) && (can_bomb_pass || pr_bomb_punch || pr_drill || steed == 1)) return V(true);
  return V(!bomber_blocked(tile_map_kind2[tx][ty]));
}
