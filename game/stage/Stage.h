// Scripts of the stage table that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(register_stages)
QTX_DECLARE_SCRIPT(bwstage_get_variants)
QTX_DECLARE_SCRIPT(bsstage_get_variant_number)
QTX_DECLARE_SCRIPT(bsstage_get_classic_variants)
QTX_DECLARE_SCRIPT(bsstage_get_saturn_variants)
QTX_DECLARE_SCRIPT(bsstage_get_onlinepc_variants)
QTX_DECLARE_SCRIPT(bsstage_get_quenmar_variants)
QTX_DECLARE_SCRIPT(map_config)
QTX_DECLARE_SCRIPT(push_on_grid_by_tiles)
QTX_DECLARE_SCRIPT(stage_room_to_number)
QTX_DECLARE_SCRIPT(number_to_stage_room)
