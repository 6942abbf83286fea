// Scripts of the Turbo side mode that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(turbo_switch_background)
QTX_DECLARE_SCRIPT(turbo_neon)
