#include "game/core/Gamevar.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(gamevar_define)
QTX_GLOBAL(tprop_drillable);

// The constant tables, once at start.
QTX_SCRIPT(gamevar_define) {
  define_colour_tables();
  define_tile_properties();
  define_bomb_tables();
  return V();
}

// The bomb drill may drill a block of kind t.
QTX_SCRIPT(tilekind_set_drillable) {
  ds_map_set(tprop_drillable, arg(0), true);
  return V();
}
