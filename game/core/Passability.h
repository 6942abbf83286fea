// Passability predicates and spot queries of the stage grid.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(accessible_bomber_spawn)
QTX_DECLARE_SCRIPT(accessible_bomb_unsafe)
QTX_DECLARE_SCRIPT(is_bomb_on_spot_unsafe)
QTX_DECLARE_SCRIPT(is_soft_on_spot)
QTX_DECLARE_SCRIPT(is_item_on_stage)
QTX_DECLARE_SCRIPT(is_item_banned_right_now)
