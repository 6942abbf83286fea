// Passability predicates of the movers and the spot queries of the grid.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_bomb)
QTX_DECLARE_SCRIPT(is_soft_on_spot)
