// Grid movement and airborne objects.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_launch_1tilehop_arc)
