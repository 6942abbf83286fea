// Scripts of the bomber states that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_end_state_map_define)
QTX_DECLARE_SCRIPT(bmbr_set_sprite)
QTX_DECLARE_SCRIPT(bmbr_activate_state)
QTX_DECLARE_SCRIPT(bmbr_state_filler)

// States compared by reference, pushes off a tile and instance creation
// of the bomber core.
QTX_DECLARE_SCRIPT(bmbr_state_ko)
QTX_DECLARE_SCRIPT(bmbr_state_rocket)
QTX_DECLARE_SCRIPT(bmbr_state_get_zizir)
QTX_DECLARE_SCRIPT(bmbr_state_detonator)
QTX_DECLARE_SCRIPT(bmbr_state_online_get_zizir)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_robo_launch)
QTX_DECLARE_SCRIPT(bmbr_force_off_tile)
QTX_DECLARE_SCRIPT(bmbr_lerp_to_nearest_safe_tile)
QTX_DECLARE_SCRIPT(bmbr_lerp_to_nearest_safe_tile_impl)
QTX_DECLARE_SCRIPT(instance_create_new_depth)
