// Scripts of the bomber states that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_end_state_map_define)
