// Whole-number settings read from the open ini file, rounded and then
// clamped to a range or checked against the allowed values.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(ini_read_range_int)
QTX_DECLARE_SCRIPT(ini_read_sane_int)
