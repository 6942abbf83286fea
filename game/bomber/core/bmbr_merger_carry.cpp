#include "game/bomber/Bomber.h"

// The swallowed bombers stay with the carrier while it merges.
QTX_SCRIPT_FILE(bmbr_merger_carry)

QTX_SELF(merger_countdown);

QTX_SCRIPT(bmbr_merger_carry) {
  if (merger_countdown > 0) bmbr_merger_place(false);
  return V();
}
