// Scripts of the stage table that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(register_stages)
