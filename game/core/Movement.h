// Scripts of the grid movement and the airborne objects that other
// subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_behave)
QTX_DECLARE_SCRIPT(midair_launch_custom_arc)
QTX_DECLARE_SCRIPT(midair_launch_1tilehop_arc)
