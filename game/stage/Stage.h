// Scripts of the stage table that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(register_stages)
QTX_DECLARE_SCRIPT(map_config)
QTX_DECLARE_SCRIPT(stage_room_to_number)
QTX_DECLARE_SCRIPT(number_to_stage_room)
