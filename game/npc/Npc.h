// Scripts of the stage NPCs that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(npc_suffer)
