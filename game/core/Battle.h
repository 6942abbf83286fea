// Scripts of the battle flow that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bomberstat_reset)
QTX_DECLARE_SCRIPT(game_update_frame)
QTX_DECLARE_SCRIPT(initial_next_room)
QTX_DECLARE_SCRIPT(pause_deactivate)
QTX_DECLARE_SCRIPT(fade_out_to_room)
QTX_DECLARE_SCRIPT(game_set_standard_viewsetup)
QTX_DECLARE_SCRIPT(game_prepare_soft)
QTX_DECLARE_SCRIPT(game_prepare_determine_RanItem_outcome)
QTX_DECLARE_SCRIPT(game_prepare_bomber_spawns)
QTX_DECLARE_SCRIPT(game_are_blastrons_moving)
QTX_DECLARE_SCRIPT(game_battle_over_stop)
