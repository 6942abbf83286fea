#include "game/core/Registry.h"

QTX_SCRIPT_FILE(register_tiles)

// The tile kinds are constants and their properties are gamevar_define's.
QTX_SCRIPT(register_tiles) { return V(); }
