#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_solid_explosion)
QTX_GLOBAL(tprop_solid2explosion);
QTX_GLOBAL(tprop_solid2explosion_pene);

// Whether an ordinary flame (flag 1) and a penetrating one (flag 2) stop
// at kind t; a clear flag takes the mark back.
QTX_SCRIPT(tilekind_set_solid_explosion) {
  V t = arg(0);
  if (arg(1)) {
    ds_map_add(tprop_solid2explosion, t, 1.0);
  } else {
    ds_map_delete(tprop_solid2explosion, t);
  }
  if (arg(2)) {
    ds_map_add(tprop_solid2explosion_pene, t, 1.0);
  } else {
    ds_map_delete(tprop_solid2explosion_pene, t);
  }
  return V();
}
