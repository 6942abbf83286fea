#include "game/core/Grid.h"

QTX_SCRIPT_FILE(tilesy_gx)

QTX_SCRIPT(tilesy_gx) {
  return grid_gx(arg(0));
}
