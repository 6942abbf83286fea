// Scripts of the grid movement and the airborne objects that other
// subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_behave)
QTX_DECLARE_SCRIPT(midair_launch_custom_arc)
QTX_DECLARE_SCRIPT(midair_launch_1tilehop_arc)
// Grabbing and the movement step of an object on the grid.
QTX_DECLARE_SCRIPT(grabby_prepare_receiver)
QTX_DECLARE_SCRIPT(grabby_generic_be_grabbed_by)
QTX_DECLARE_SCRIPT(midair_init)
QTX_DECLARE_SCRIPT(midair_launch_3tilehop_arc)
QTX_DECLARE_SCRIPT(tilesy_movement_init)
QTX_DECLARE_SCRIPT(tilesy_movement_clear_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_move_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_snap_to_other_axis)
QTX_DECLARE_SCRIPT(tilesy_movement_conveyor_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_step_lite)
QTX_DECLARE_SCRIPT(tilesy_movement_post)
