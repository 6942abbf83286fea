#include "game/core/Grid.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb_nobomber)

QTX_SCRIPT(accessible_bomb_nobomber) { return V(bomb_layers_passage(grid_gx(arg(0)), grid_gy(arg(1)))); }

QTX_SCRIPT(accessible_bomb_nobomber_unsafe) { return V(bomb_layers_passage(arg(0), arg(1))); }
