#include "game/core/Grid.h"

QTX_SCRIPT_FILE(clean_up_tile)

// Kept for its callers; it does nothing.
QTX_SCRIPT(clean_up_tile) { return V(); }
