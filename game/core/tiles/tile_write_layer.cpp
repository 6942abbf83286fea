#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/npc/Npc.h"

QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_param0);
QTX_GLOBAL(tile_map_param1);
QTX_GLOBAL(tile_map_param2);
QTX_GLOBAL(tile_map_dir0);
QTX_GLOBAL(tile_map_dir1);
QTX_GLOBAL(tile_map_dir2);
QTX_GLOBAL(tile_map_object0);
QTX_GLOBAL(tile_map_object1);
QTX_GLOBAL(tile_map_object2);
QTX_GLOBAL(npc_Astar_field_ground);
QTX_GLOBAL(npc_Astar_field_hover);

namespace {
// The four arrays of each layer.
struct Layer {
  const qtx::Global& kind;
  const qtx::Global& param;
  const qtx::Global& dir;
  const qtx::Global& object;
};
const Layer kLayers[3] = {
    {tile_map_kind0, tile_map_param0, tile_map_dir0, tile_map_object0},
    {tile_map_kind1, tile_map_param1, tile_map_dir1, tile_map_object1},
    {tile_map_kind2, tile_map_param2, tile_map_dir2, tile_map_object2},
};
}  // namespace

void tile_write_layer(int layer, const V& x, const V& y, const V& kind, const V& param, const V& dir,
                      const V& object) {
  const Layer& l = kLayers[layer];
  V gx = grid_gx(x), gy = grid_gy(y);
  l.kind[gx][gy] = kind;
  l.param[gx][gy] = param;
  l.dir[gx][gy] = dir;
  l.object[gx][gy] = object;
  tile_refresh_pathfinding(gx, gy);
}

void tile_write_layer_kind(int layer, const V& x, const V& y, const V& kind) {
  const Layer& l = kLayers[layer];
  V gx = grid_gx(x), gy = grid_gy(y);
  if (l.kind[gx][gy] != V(TILE_WRAP)) l.kind[gx][gy] = kind;
  tile_refresh_pathfinding(gx, gy);
}

void tile_refresh_pathfinding(const V& gx, const V& gy) {
  QTX_WITH(obj_a_star_field_active) {
    if (accessible_ground_npc(gx, gy))
      npc_a_star_field_clear_mark(npc_Astar_field_ground, gx, gy);
    else
      npc_a_star_field_mark_inaccessible(npc_Astar_field_ground, gx, gy);
    if (accessible_hover_npc(gx, gy))
      npc_a_star_field_clear_mark(npc_Astar_field_hover, gx, gy);
    else
      npc_a_star_field_mark_inaccessible(npc_Astar_field_hover, gx, gy);
  }
}
