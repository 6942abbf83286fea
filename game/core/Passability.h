// Scripts of the passability and spot queries that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(accessible_bomber)
QTX_DECLARE_SCRIPT(accessible_respawn)
QTX_DECLARE_SCRIPT(is_item_banned_right_now)
