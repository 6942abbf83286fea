#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_dir_from_tiles)

namespace {
// The direction nearest to the angle from the first tile to the second.
V angle_direction(const V& gx1, const V& gy1, const V& gx2, const V& gy2) {
  V k = round((point_direction(gx1, gy1, gx2, gy2) - 270) / 90);
  return (k + 8) % 4;
}
}  // namespace

// The direction of a step from (gx1, gy1) into (gx2, gy2): by the angle
// between touching tiles, else the direction whose neighbour (through a
// passage) is the tile entered.
QTX_SCRIPT(get_dir_from_tiles) {
  V gx1 = arg(0), gy1 = arg(1), gx2 = arg(2), gy2 = arg(3);
  if (abs(gx1 - gx2) < 2 && abs(gy2 - gy1) < 2) return angle_direction(gx1, gy1, gx2, gy2);
  V pos = array(gx1, gy1);
  for (V d = 0.0; d < 4; ++d) {
    V next = tneighd(pos, d);
    if (next[0] == gx2 && next[1] == gy2) return d;
  }
  return angle_direction(gx1, gy1, gx2, gy2);
}
