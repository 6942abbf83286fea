#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_solid_bomber)
QTX_GLOBAL(tprop_solid2bomb);
QTX_GLOBAL(tprop_solid2groundnpc);
QTX_GLOBAL(tprop_solid2hovernpc);
QTX_GLOBAL(tprop_solid2player);
QTX_GLOBAL(tprop_solid2player_bomb);
QTX_GLOBAL(tprop_solid2player_wall);
QTX_GLOBAL(tprop_solid2item);
QTX_GLOBAL(tprop_solid2soft);

// Solid to every mover; bombers with bomb pass (flag 1) or wall pass
// (flag 2) still enter. Flames are left alone.
QTX_SCRIPT(tilekind_set_solid_bomber) {
  V t = arg(0);
  ds_map_add(tprop_solid2bomb, t, 1.0);
  ds_map_add(tprop_solid2groundnpc, t, 1.0);
  ds_map_add(tprop_solid2hovernpc, t, 1.0);
  ds_map_add(tprop_solid2player, t, 1.0);
  if (arg(1)) ds_map_add(tprop_solid2player_bomb, t, 1.0);
  if (arg(2)) ds_map_add(tprop_solid2player_wall, t, 1.0);
  ds_map_add(tprop_solid2item, t, 1.0);
  ds_map_add(tprop_solid2soft, t, 1.0);
  return V();
}
