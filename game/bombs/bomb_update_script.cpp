#include "game/bombs/Bombs.h"

QTX_SCRIPT_FILE(bomb_update_script)

QTX_SCRIPT(bomb_update_script) { return V(); }
