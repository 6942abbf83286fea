// Scripts of the online session that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(net_chat_add_debug)
