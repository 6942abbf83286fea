// Scripts of the battle rules that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(rule_itemhelp_room_start)
