#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tilesy_y)

QTX_SCRIPT(tilesy_y) {
  return grid_gy(arg(0) / 16.0);
}
