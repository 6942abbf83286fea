#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_explosion)

QTX_SCRIPT(accessible_explosion) { return V(explosion_passage(grid_gx(arg(0)), grid_gy(arg(1)), arg(2), false)); }

QTX_SCRIPT(accessible_explosion_account_for_coverup) {
  return V(explosion_passage(grid_gx(arg(0)), grid_gy(arg(1)), arg(2), true));
}
