#include "game/bomber/Bomber.h"

// Spits up to count random held items: one ahead, two to both sides, three
// or more round the compass; dir -1 draws the start direction.
QTX_SCRIPT_FILE(bmbr_scatter_items)

QTX_SCRIPT(bmbr_scatter_items) {
  V dir = arg(0);
  const V count = arg(1);
  if (count <= 0) return V();
  if (dir == -1) dir = irandom_range(0, 3);
  if (count == 2) dir = (dir + 1) % 4;
  for (V i = 0; i < count; ++i) {
    V k = bmbr_randomize_our_item();
    if (k == 0) break;
    bmbr_spit_item_online_proof(k, dir);
    dir = count < 3 ? (dir + 2) % 4 : (dir + 1) % 4;
  }
  return V();
}
