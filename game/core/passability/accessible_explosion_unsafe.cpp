#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_explosion_unsafe)

QTX_SCRIPT(accessible_explosion_unsafe) { return V(explosion_passage(arg(0), arg(1), arg(2), false)); }

QTX_SCRIPT(accessible_explosion_unsafe_account_for_coverup) {
  return V(explosion_passage(arg(0), arg(1), arg(2), true));
}
