#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_prepare_layers)
QTX_GLOBAL(layer_soft);
QTX_GLOBAL(layer_soft_tilemap);
QTX_GLOBAL(layer_soft_tileset);
QTX_GLOBAL(layer_soft_tile);
QTX_GLOBAL(zone_base_depth);
QTX_GLOBAL(zone_particle_system);

// The Soft layer of each of zones 0 to 7 and the palette painted into it:
// the soft-block variants along row 0, the double soft block at (0, 1),
// the hard block at (0, 2). A zone without its own layer gets an empty
// palette.
QTX_SCRIPT(tilesy_soft_prepare_layers) {
  for (V zone = 0; zone < 8; ++zone) {
    layer_soft[zone] = layer_get_id(V("Soft") + string(zone));
    layer_soft_tilemap[zone] = layer_tilemap_get_id(layer_soft[zone]);
    if (!layer_exists(layer_soft[zone])) {
      layer_soft_tile[zone][0] = array();
      layer_soft_tile[zone][1] = 0;
      layer_soft_tile[zone][2] = 0;
      zone_particle_system[zone] = -1;
      continue;
    }
    V t = layer_tilemap_get_id(layer_soft[zone]);
    V variants = array();
    for (V column = 0; column < 16; ++column) {
      V cell = tilemap_get(t, column, 0);
      if (cell == 0) break;
      array_push(variants, cell);
    }
    layer_soft_tile[zone][0] = variants;
    layer_soft_tile[zone][1] = tilemap_get(t, 0, 1);
    layer_soft_tile[zone][2] = tilemap_get(t, 0, 2);
    layer_soft_tilemap[zone] = t;
    layer_soft_tileset[zone] = tilemap_get_tileset(t);
    zone_base_depth[zone] = layer_get_depth(layer_soft[zone]);
    zone_particle_system[zone] = -1;
  }
  return V();
}
