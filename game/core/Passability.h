// Passability predicates and spot queries of the stage grid, per kind of
// mover.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(accessible_bomber_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_nobomber)
QTX_DECLARE_SCRIPT(accessible_bomb_online_bomber)
QTX_DECLARE_SCRIPT(is_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_online_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_online_punchable_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_soft_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_tile_marble_bomb_compatible)
