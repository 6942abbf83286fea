// The game's buffer routines and the binary layouts that the online
// protocol and the stage-settings buffer share: the weighted checksum,
// guarded reads that never pass the end, fixed-width byte strings,
// length-prefixed UTF-8 strings and the guarded signed byte.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(buffer_get_checksum)
QTX_DECLARE_SCRIPT(buffer_read_safe)
QTX_DECLARE_SCRIPT(buffer_read_safe_s8_plussafety)
QTX_DECLARE_SCRIPT(buffer_write_string)
QTX_DECLARE_SCRIPT(buffer_read_string)
QTX_DECLARE_SCRIPT(buffer_read_string_safe)
QTX_DECLARE_SCRIPT(buffer_write_utf8string)
QTX_DECLARE_SCRIPT(buffer_read_utf8string)
QTX_DECLARE_SCRIPT(buffer_pread)
