#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilekind_set_solid_other)
QTX_GLOBAL(tprop_solid2pressure);
QTX_GLOBAL(tprop_solid2linebomb);
QTX_GLOBAL(tprop_solid2bombconjure);

QTX_SCRIPT(tilekind_set_solid_pressure) {
  ds_map_add(tprop_solid2pressure, arg(0), 1.0);
  return V();
}

QTX_SCRIPT(tilekind_set_solid_linebomb) {
  ds_map_add(tprop_solid2linebomb, arg(0), 1.0);
  return V();
}

QTX_SCRIPT(tilekind_set_solid_bombconjure) {
  ds_map_add(tprop_solid2bombconjure, arg(0), 1.0);
  return V();
}
