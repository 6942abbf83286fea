#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_solid_special)
QTX_GLOBAL(tprop_solid2bomb);
QTX_GLOBAL(tprop_solid2groundnpc);
QTX_GLOBAL(tprop_solid2hovernpc);
QTX_GLOBAL(tprop_solid2player);
QTX_GLOBAL(tprop_solid2player_bomb);
QTX_GLOBAL(tprop_solid2player_wall);
QTX_GLOBAL(tprop_solid2item);
QTX_GLOBAL(tprop_solid2soft);

namespace {
// A set flag adds the kind, a clear (or missing) one removes it.
void mark(const V& map, const V& t, const V& flag) {
  if (flag) {
    ds_map_add(map, t, 1.0);
  } else {
    ds_map_delete(map, t);
  }
}
}  // namespace

// Decides the eight mover maps of kind t outright, one flag each.
QTX_SCRIPT(tilekind_set_solid_special) {
  V t = arg(0);
  mark(tprop_solid2bomb, t, arg(1));
  mark(tprop_solid2groundnpc, t, arg(2));
  mark(tprop_solid2hovernpc, t, arg(3));
  mark(tprop_solid2player, t, arg(4));
  mark(tprop_solid2player_bomb, t, arg(5));
  mark(tprop_solid2player_wall, t, arg(6));
  mark(tprop_solid2item, t, arg(7));
  mark(tprop_solid2soft, t, arg(8));
  return V();
}
