// The announcer: voice lines loaded per event folder by the sound object
// and played on battle events (presentation only: the engine generator
// decides, never the shared seed).
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(commentary_load)
QTX_DECLARE_SCRIPT(commentary_fill)
QTX_DECLARE_SCRIPT(commentary_play)
QTX_DECLARE_SCRIPT(commentary_free)
QTX_DECLARE_SCRIPT(commentary_death)
QTX_DECLARE_SCRIPT(commentary_powerup)
QTX_DECLARE_SCRIPT(commentary_powered)
QTX_DECLARE_SCRIPT(commentary_powerdown)
QTX_DECLARE_SCRIPT(commentary_traffic)
QTX_DECLARE_SCRIPT(commentary_win)
QTX_DECLARE_SCRIPT(commentary_draw)
QTX_DECLARE_SCRIPT(commentary_hurry)
