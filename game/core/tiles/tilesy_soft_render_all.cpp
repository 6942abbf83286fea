#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_soft_render_all)
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);

QTX_SCRIPT(tilesy_soft_render_all) {
  for (V i = 0; i < active_map_w; ++i)
    for (V j = 0; j < active_map_h; ++j) tilesy_soft_render(i, j);
  return V();
}
