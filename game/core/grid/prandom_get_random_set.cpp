#include "game/core/Grid.h"

QTX_SCRIPT_FILE(prandom_get_random_set)
QTX_GLOBAL(pseudoran);

// A starting row of pseudoran drawn with the engine's own generator.
QTX_SCRIPT(prandom_get_random_set) { return irandom_range(0, array_length(pseudoran) - 1); }
