#include "game/core/Battle.h"

// Whether explosions burn an item, from item_proof; a crown never burns
// and hops lightly when hit.
QTX_SCRIPT_FILE(set_item_default_burnability)
QTX_SELF(item);
QTX_SELF(hard_item);
QTX_SELF(midair_pr_light);
QTX_SELF(midair_pr_light_normal_hop);
QTX_GLOBAL(item_proof);

QTX_SCRIPT(set_item_default_burnability) {
  V proof = item_proof;
  V inst = arg(0);
  if (!instance_exists(inst)) return V();
  QTX_WITH(inst) {
    V k = item;
    hard_item = proof == 2 || (proof == 1 && k == 13) ? 1 : 0;
    if (k == 124) {
      hard_item = 1;
      midair_pr_light = 1;
      midair_pr_light_normal_hop = 1;
    }
  }
  return V();
}
