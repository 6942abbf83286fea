// Scripts of the CPU players that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(nuai_item_favor_update)
