// Passability predicates and spot queries: where each kind of mover may go
// and what occupies a tile.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_bomb)
QTX_DECLARE_SCRIPT(accessible_bomb_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_nobomber)
QTX_DECLARE_SCRIPT(accessible_bomb_ground)
QTX_DECLARE_SCRIPT(accessible_explosion_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(accessible_item)
QTX_DECLARE_SCRIPT(is_bomber_on_spot)
QTX_DECLARE_SCRIPT(is_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_tile_allowing_shadows)
