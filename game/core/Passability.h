// Passability predicates and spot queries of the stage grid: which mover
// may enter a tile and what stands on it.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_ground_npc)
QTX_DECLARE_SCRIPT(accessible_hover_npc)
QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(is_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_item_on_spot)
QTX_DECLARE_SCRIPT(is_soft_on_spot)
QTX_DECLARE_SCRIPT(is_bomber_on_spot)

QTX_DECLARE_SCRIPT(accessible_respawn)
QTX_DECLARE_SCRIPT(is_item_banned_right_now)
QTX_DECLARE_SCRIPT(accessible_bomber_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_unsafe)
QTX_DECLARE_SCRIPT(accessible_bomb_nobomber)
QTX_DECLARE_SCRIPT(accessible_bomb_online_bomber)
QTX_DECLARE_SCRIPT(is_online_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_online_punchable_bomb_on_spot)
QTX_DECLARE_SCRIPT(is_soft_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_tile_marble_bomb_compatible)
QTX_DECLARE_SCRIPT(accessible_bomb)
