// Scripts of the bomber states that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_end_state_map_define)
QTX_DECLARE_SCRIPT(bmbr_set_sprite)
QTX_DECLARE_SCRIPT(bmbr_activate_state)
QTX_DECLARE_SCRIPT(bmbr_state_filler)
QTX_DECLARE_SCRIPT(instance_create_new_depth)
QTX_DECLARE_SCRIPT(bmbr_pick_item)
