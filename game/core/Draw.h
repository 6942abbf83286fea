// The game's shared drawing routines.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(draw_item_ext)
