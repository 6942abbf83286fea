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
QTX_DECLARE_SCRIPT(push_player_off_the_tile)
// Scripts of the passability and spot queries that other subsystems call.

QTX_DECLARE_SCRIPT(accessible_respawn)
QTX_DECLARE_SCRIPT(is_item_banned_right_now)
// Where a mover may go and what lies on a tile: the passability
// predicates and spot queries over the stage grid.

QTX_DECLARE_SCRIPT(accessible_bomb)
QTX_DECLARE_SCRIPT(accessible_explosion)
QTX_DECLARE_SCRIPT(accessible_explosion_unsafe)
QTX_DECLARE_SCRIPT(is_mine_bomb_burrowed_on_spot)
