#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb_unsafe)

QTX_SCRIPT(accessible_bomb_unsafe) { return V(bomb_passage(arg(0), arg(1), BombTest::kFull)); }
