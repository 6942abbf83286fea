// Controls setup: a local player chooses a device and binds the eleven
// actions one after the other; the player's section of "config.ini" holds
// the result.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(controlssetup_init)
QTX_DECLARE_SCRIPT(controlssetup_adapt_previous)
QTX_DECLARE_SCRIPT(controlssetup_step)
QTX_DECLARE_SCRIPT(check_key_legality)

// The section "PLAYER" + (player + 1) of the open ini file into the input
// tables of that slot: device type, device number, threshold and the
// bindings found, packed in the order of their entry numbers (a button
// without binding keys keeps its array).
void controls_read_player_section(const V& player);
