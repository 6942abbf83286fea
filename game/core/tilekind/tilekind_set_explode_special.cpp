#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_explode_special)
QTX_GLOBAL(tprop_explode2bomb);
QTX_GLOBAL(tprop_explode2player);
QTX_GLOBAL(tprop_explode2item);
QTX_GLOBAL(tprop_explode2npc);

// Kind t acts as a flame on bombs, bombers, items and NPCs, one flag each.
QTX_SCRIPT(tilekind_set_explode_special) {
  V t = arg(0);
  if (arg(1)) ds_map_add(tprop_explode2bomb, t, 1.0);
  if (arg(2)) ds_map_add(tprop_explode2player, t, 1.0);
  if (arg(3)) ds_map_add(tprop_explode2item, t, 1.0);
  if (arg(4)) ds_map_add(tprop_explode2npc, t, 1.0);
  return V();
}
