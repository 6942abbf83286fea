#include "game/bomber/Bomber.h"
#include "game/core/Random.h"
#include "game/online/Online.h"

// A spit that every peer makes in the same frame: online through
// procedure 51, offline at once.
QTX_SCRIPT_FILE(bmbr_spit_item_online_proof)

QTX_SCRIPT(bmbr_spit_item_online_proof) {
  if (is_online_play())
    netpro_add(51, arg(0), arg(1), 0);
  else
    bmbr_spit_item(arg(0), arg(1));
  return V();
}
