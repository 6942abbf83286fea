// Controls setup: a local player chooses a device and binds the eleven
// actions one after the other; the player's section of "config.ini" holds
// the result.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(controlssetup_init)
QTX_DECLARE_SCRIPT(controlssetup_adapt_previous)
QTX_DECLARE_SCRIPT(controlssetup_step)
QTX_DECLARE_SCRIPT(check_key_legality)
