#include "game/bomber/Bomber.h"
#include "game/core/Objects.h"

// A survived hit gives up the crown, or else up to max orbs, which fly off
// with the spread flag; true when something was spat.
QTX_SCRIPT_FILE(bmbr_lose_hyper_king)

QTX_SELF(dir);
QTX_SELF(item_count);
QTX_BUILTIN_VAR(object_index);

QTX_SCRIPT(bmbr_lose_hyper_king) {
  V direction = arg(0);
  const V most = arg(1);
  if (object_index != obj_bomber) return V(false);
  if (direction < 0) direction = dir;
  if (item_count[124] > 0) {
    bmbr_spit_item_online_proof(124, direction);
    return V(true);
  }
  if (item_count[126] > 0 && most > 0) {
    const V n = min(most, item_count[126]);
    for (V i = 0; i < n; ++i) bmbr_spit_item_online_proof(126, direction + 4);
    return V(true);
  }
  return V(false);
}
