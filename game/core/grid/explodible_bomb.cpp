#include "game/core/Grid.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(explodible_bomb)
QTX_GLOBAL(tprop_explode2bomb);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(tile_online_block);
QTX_SELF(coverup);
QTX_SELF(coverup_delay_explosion);
QTX_SELF(coverup_visible);
QTX_BUILTIN_VAR(object_index);

QTX_SCRIPT(explodible_bomb) { return V(explodible_layers(tprop_explode2bomb, grid_gx(arg(0)), grid_gy(arg(1)), 3)); }

// The test of the calling bomb with the cover-up rules: a covered bomb
// that does not delay its explosion sees flames marked in the online
// block, and a flame on the object layer only while that flame is visible.
QTX_SCRIPT(explodible_bomb_advanced) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V map = tprop_explode2bomb;
  if (explodible_layers(map, gx, gy, 2)) return V(true);
  if (coverup && !coverup_delay_explosion) {
    if (explodible_kind(map, tile_online_block[gx][gy])) return V(true);
    V kind = tile_map_kind2[gx][gy];
    if (!explodible_kind(map, kind)) return V(false);
    if (kind != 513) return V(true);
    V flame = tile_map_object2[gx][gy];
    if (!instance_exists(flame)) return V(false);
    bool visible = false;
    QTX_WITH(flame) visible = object_index == obj_explosion && coverup_visible;
    return V(visible);
  }
  return V(explodible_kind(map, tile_map_kind2[gx][gy]));
}
