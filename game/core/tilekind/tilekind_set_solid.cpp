#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_solid)
QTX_GLOBAL(tprop_solid2bomb);
QTX_GLOBAL(tprop_solid2groundnpc);
QTX_GLOBAL(tprop_solid2hovernpc);
QTX_GLOBAL(tprop_solid2player);
QTX_GLOBAL(tprop_solid2item);
QTX_GLOBAL(tprop_solid2soft);

// Solid to every mover; both kinds of flame stop here.
QTX_SCRIPT(tilekind_set_solid) {
  V t = arg(0);
  ds_map_add(tprop_solid2bomb, t, 1.0);
  ds_map_add(tprop_solid2groundnpc, t, 1.0);
  ds_map_add(tprop_solid2hovernpc, t, 1.0);
  ds_map_add(tprop_solid2player, t, 1.0);
  ds_map_add(tprop_solid2item, t, 1.0);
  ds_map_add(tprop_solid2soft, t, 1.0);
  tilekind_set_solid_explosion(t, 1, 1);
  return V();
}
