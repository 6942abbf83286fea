// Scripts of the side modes (Turbo) that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(turbo_neon)
QTX_DECLARE_SCRIPT(turbo_switch_background)
QTX_DECLARE_SCRIPT(turbo_add_score)
