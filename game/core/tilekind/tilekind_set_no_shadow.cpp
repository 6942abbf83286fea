#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_no_shadow)
QTX_GLOBAL(tprop_noshadow);

QTX_SCRIPT(tilekind_set_no_shadow) {
  ds_map_add(tprop_noshadow, arg(0), 1.0);
  return V();
}
