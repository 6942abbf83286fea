#include "game/core/Grid.h"

QTX_SCRIPT_FILE(round_lerp)

QTX_SCRIPT(round_lerp) {
  return round(lerp(arg(0), arg(1), arg(2)));
}
