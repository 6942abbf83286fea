#include "game/core/Grid.h"

QTX_SCRIPT_FILE(game_update_threat_grid)
QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(tile_map_danger_update);
QTX_SELF(tile_danger_cycle);
QTX_SELF(tile_danger_cycle_x);
QTX_SELF(tile_danger_cycle_y);
QTX_SELF(tile_danger_w);
QTX_SELF(tile_danger_h);

// One step of the threat decay, with the match controller as self: a
// quarter of the room's tiles (every second column and row, the offsets
// turning in a four-step cycle) lose 4 of their hold and threat; a tile
// whose hold has run out loses its threat.
QTX_SCRIPT(game_update_threat_grid) {
  V c = tile_danger_cycle;
  V w = tile_danger_w, h = tile_danger_h;
  for (V i = tile_danger_cycle_x[c]; i < w; i += 2) {
    for (V j = tile_danger_cycle_y[c]; j < h; j += 2) {
      if (!(tile_map_danger_update[i][j] > 0)) {
        tile_map_danger[i][j] = 0;
      } else {
        tile_map_danger_update[i][j] = max(tile_map_danger_update[i][j] - 4, 0);
        tile_map_danger[i][j] = max(tile_map_danger[i][j] - 4, 0);
      }
    }
  }
  tile_danger_cycle = (c + 1) % 4;
  return V();
}
