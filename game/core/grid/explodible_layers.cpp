#include "game/core/Grid.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

bool explodible_kind(const V& map, const V& kind) { return ds_map_find_value(map, kind) == 1; }

bool explodible_layers(const V& map, const V& gx, const V& gy, int layers) {
  if (explodible_kind(map, tile_map_kind0[gx][gy])) return true;
  if (layers > 1 && explodible_kind(map, tile_map_kind1[gx][gy])) return true;
  return layers > 2 && explodible_kind(map, tile_map_kind2[gx][gy]);
}
