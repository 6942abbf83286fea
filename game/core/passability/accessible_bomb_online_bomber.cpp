#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomb_online_bomber)

QTX_SCRIPT(accessible_bomb_online_bomber) { return V(bomb_passage(arg(0), arg(1), BombTest::kOnlineBomber)); }
