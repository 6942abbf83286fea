// The AI of CPU bombers.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(ai_get_skin_specific)
