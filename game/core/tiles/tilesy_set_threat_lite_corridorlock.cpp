#include "game/core/Grid.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_set_threat_lite_corridorlock)

// The tile is marked 40 when none of the 16 tiles ahead has a side exit.
QTX_SCRIPT(tilesy_set_threat_lite_corridorlock) {
  const V& gx = arg(0);
  const V& gy = arg(1);
  const V& dir = arg(2);
  V pos = array(gx, gy);
  for (int i = 0; i < 16; ++i) {
    pos = tneighd(pos, dir);
    V side = tneighd(pos, (dir + 1) % 4);
    if (accessible_bomber(side[0], side[1])) return V();
    side = tneighd(pos, (dir + 3) % 4);
    if (accessible_bomber(side[0], side[1])) return V();
  }
  tilesy_set_threat_lite(gx, gy, 40, -1);
  return V();
}
