#include "game/bombs/Bombs.h"
#include "game/core/Grid.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(bomb_send_diagonal_threat_wing)

// Marks the threat along a diagonal line from (gx, gy) (not marked): time
// on the first tile, step more on each further one, up to count tiles; a
// second blocked tile in a row ends it, as does the grid's left column.
QTX_SCRIPT(bomb_send_diagonal_threat_wing) {
  const V h = arg(2) > 0 ? 1 : 3, v = arg(3) > 0 ? 0 : 2;
  V time = arg(4), blocked = arg(7);
  const V step = arg(5), count = arg(6);
  V n = tneighd_samezone(array(arg(0), arg(1)), h);
  if (n[0] == 0) return V();
  n = tneighd(n, v);
  if (n[0] == 0) return V();
  for (V i = 0; i < count; ++i) {
    tilesy_set_threat(n[0], n[1], time, -1);
    time += step;
    if (accessible_explosion(n[0], n[1], false)) {
      blocked = 0;
    } else {
      blocked += 1;
      if (blocked >= 2) return V();
    }
    n = tneighd(n, h);
    if (n[0] == 0) return V();
    n = tneighd(n, v);
    if (n[0] == 0) return V();
  }
  return V();
}
