#include "game/bomber/Bomber.h"

// The carrier lets every swallowed bomber out where it stands.
QTX_SCRIPT_FILE(bmbr_merger_unmerge)

QTX_SELF(merger_bomber);

QTX_SCRIPT(bmbr_merger_unmerge) {
  bmbr_merger_place(true);
  ds_list_clear(merger_bomber);
  return V();
}
