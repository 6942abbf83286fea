#include "game/core/Live.h"

// A script file without functions: its body does nothing.
QTX_SCRIPT_FILE(Tevlive_notOnce)
