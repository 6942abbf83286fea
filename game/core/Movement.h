// Scripts of the grid movement and the airborne objects that other
// subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_behave)
QTX_DECLARE_SCRIPT(midair_launch_custom_arc)
QTX_DECLARE_SCRIPT(midair_launch_1tilehop_arc)

QTX_DECLARE_SCRIPT(tilesy_movement_init)
QTX_DECLARE_SCRIPT(tilesy_movement_clear)
QTX_DECLARE_SCRIPT(tilesy_movement_move)
QTX_DECLARE_SCRIPT(tilesy_movement_move_dyna)
QTX_DECLARE_SCRIPT(tilesy_movement_step)
QTX_DECLARE_SCRIPT(tilesy_movement_post)
QTX_DECLARE_SCRIPT(tilesy_movement_conveyor_allow_diagonal)
QTX_DECLARE_SCRIPT(midair_init)
QTX_DECLARE_SCRIPT(midair_launch_spring_arc)
