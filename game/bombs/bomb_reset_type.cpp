#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_reset_type)
QTX_SELF(fuse_script);
QTX_SELF(update_script);
QTX_SCRIPT_INDEX(bomb_fuse_script);

// A plain bomb again: no kind flag, the ordinary fuse, no update script.
QTX_SCRIPT(bomb_reset_type) {
  for (const SelfVar& flag : bomb_kind_flags) flag = V(false);
  fuse_script = bomb_fuse_script_index;
  update_script = -1;
  return V();
}
