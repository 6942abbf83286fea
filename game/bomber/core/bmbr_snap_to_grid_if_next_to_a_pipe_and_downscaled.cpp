#include "game/bomber/Bomber.h"
#include "game/core/Tiles.h"

// A bomber off-centre towards a pipe starts its leap from its exact tile
// position; one on a pipe tile stays.
QTX_SCRIPT_FILE(bmbr_snap_to_grid_if_next_to_a_pipe_and_downscaled)

QTX_SELF(gx);
QTX_SELF(gy);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

QTX_SCRIPT(bmbr_snap_to_grid_if_next_to_a_pipe_and_downscaled) {
  if (tilesy_is_pipe_tile(gx, gy)) return V();
  const V sx = round(x / 16) * 16, sy = round(y / 16) * 16;
  if (x < sx && tilesy_is_pipe_tile(gx - 1, gy))
    x = sx;
  else if (x > sx && tilesy_is_pipe_tile(gx + 1, gy))
    x = sx;
  if (y < sy && tilesy_is_pipe_tile(gx, gy - 1))
    y = sy;
  else if (y > sy && tilesy_is_pipe_tile(gx, gy + 1))
    y = sy;
  return V();
}
