#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tilesy_gy)

QTX_SCRIPT(tilesy_gy) {
  return grid_gy(arg(0));
}
