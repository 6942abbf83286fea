// Scripts of the bombs and flames that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bomb_state_mine)
