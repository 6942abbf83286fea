// Scripts of the bombs and the bombers' bomb actions that other subsystems
// call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_reset_bomb_type)
QTX_DECLARE_SCRIPT(bmbr_skull_throw)
QTX_DECLARE_SCRIPT(bmbr_disable_painting_stuff)
QTX_DECLARE_SCRIPT(bmbr_bomb_change)
QTX_DECLARE_SCRIPT(bmbr_bomb_conjure)
QTX_DECLARE_SCRIPT(bmbr_gun_fire)
QTX_DECLARE_SCRIPT(bmbr_juggle_glove)
