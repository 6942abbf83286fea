#include "game/core/Grid.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_is_pipe_tile)
QTX_GLOBAL(tile_map_pipe);

QTX_SCRIPT(tilesy_is_pipe_tile) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  return V(static_cast<bool>(tile_map_pipe[gx][gy]));
}
