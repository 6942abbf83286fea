#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_GLOBAL(tprop_solid2explosion);
QTX_GLOBAL(tprop_solid2explosion_pene);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(coverup_parent);

bool explosion_passage(const V& tx, const V& ty, const V& pene, bool coverup) {
  V map = pene ? V(tprop_solid2explosion_pene) : V(tprop_solid2explosion);
  if (explodible_layers(map, tx, ty, 2)) return false;
  if (!explodible_kind(map, tile_map_kind2[tx][ty])) return true;
  // A cover-up bomb's flame passes the bomb it was made for.
  return coverup && object_index == obj_coverup_bomb && tile_map_object2[tx][ty] == coverup_parent;
}
