// Scripts of the battle flow that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bomberstat_reset)
