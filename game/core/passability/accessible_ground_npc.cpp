#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_ground_npc)
QTX_GLOBAL(tprop_solid2groundnpc);

// Only the layers' kinds stop a walking NPC.
QTX_SCRIPT(accessible_ground_npc) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  return V(!explodible_layers(tprop_solid2groundnpc, tx, ty, 3));
}
