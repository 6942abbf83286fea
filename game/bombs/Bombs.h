// Scripts of the bombs, their states and flames that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(midair_get_gravity)
QTX_DECLARE_SCRIPT(bomb_register_action)
QTX_DECLARE_SCRIPT(bomb_activate_anime)
QTX_DECLARE_SCRIPT(bomb_anime_land)
QTX_DECLARE_SCRIPT(bomb_state_post_land)
