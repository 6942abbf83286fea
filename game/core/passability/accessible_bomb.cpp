#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb)

QTX_SCRIPT(accessible_bomb) { return V(bomb_passage(grid_gx(arg(0)), grid_gy(arg(1)), BombTest::kFull)); }
