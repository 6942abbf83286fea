#include "game/core/Random.h"

QTX_SCRIPT_FILE(is_online_play)
QTX_GLOBAL(is_online_mode);

QTX_SCRIPT(is_online_play) { return V(bool(is_online_mode.Get())); }
