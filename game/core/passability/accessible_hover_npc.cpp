#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_hover_npc)
QTX_GLOBAL(tprop_solid2hovernpc);

// Only the layers' kinds stop a hovering NPC.
QTX_SCRIPT(accessible_hover_npc) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  return V(!explodible_layers(tprop_solid2hovernpc, tx, ty, 3));
}
