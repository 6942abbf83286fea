#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tilesy_x)

QTX_SCRIPT(tilesy_x) {
  return grid_gx(arg(0) / 16.0);
}
