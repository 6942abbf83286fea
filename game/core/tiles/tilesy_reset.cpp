#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_reset)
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
QTX_GLOBAL(tile_map_explosion_redirect_src);
QTX_GLOBAL(tile_map_explosion_redirect_des);
QTX_GLOBAL(tile_map_cart);
QTX_GLOBAL(tile_map_pipe);
QTX_GLOBAL(tile_map_ceiling);
QTX_GLOBAL(tile_map_free);
QTX_GLOBAL(tile_map_open_follow);

// Every per-tile array back to empty, by direct writes: a wrap passage is
// cleared too and the path-finding fields are left as they are.
QTX_SCRIPT(tilesy_reset) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  tile_map_kind0[gx][gy] = V(TILE_NONE);
  tile_map_kind1[gx][gy] = V(TILE_NONE);
  tile_map_kind2[gx][gy] = V(TILE_NONE);
  tile_map_param0[gx][gy] = 0;
  tile_map_param1[gx][gy] = 0;
  tile_map_param2[gx][gy] = 0;
  tile_map_dir0[gx][gy] = 0;
  tile_map_dir1[gx][gy] = 0;
  tile_map_dir2[gx][gy] = 0;
  tile_map_object0[gx][gy] = -4;
  tile_map_object1[gx][gy] = -4;
  tile_map_object2[gx][gy] = -4;
  tile_map_explosion_redirect_src[gx][gy] = -1;
  tile_map_explosion_redirect_des[gx][gy] = -1;
  tile_map_cart[gx][gy] = -1;
  tile_map_pipe[gx][gy] = 0;
  tile_map_ceiling[gx][gy] = 0;
  tile_map_free[gx][gy] = 1;
  tile_map_open_follow[gx][gy] = 0;
  return V();
}
