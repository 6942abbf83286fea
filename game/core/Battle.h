// Scripts of the battle flow that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bomberstat_reset)
QTX_DECLARE_SCRIPT(game_update_frame)
QTX_DECLARE_SCRIPT(initial_next_room)
QTX_DECLARE_SCRIPT(pause_deactivate)
QTX_DECLARE_SCRIPT(create_item)
QTX_DECLARE_SCRIPT(create_thrown_item)
QTX_DECLARE_SCRIPT(does_anybody_have_item)
QTX_DECLARE_SCRIPT(game_prepare_determine_RanZizir_outcome)
QTX_DECLARE_SCRIPT(game_is_in_hurry_up)
