// One value per line in text files, and version texts as numbers.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(file_text_read_realln)
QTX_DECLARE_SCRIPT(file_text_read_stringln)
QTX_DECLARE_SCRIPT(file_text_write_line)
QTX_DECLARE_SCRIPT(version_code_string_into_real)
QTX_DECLARE_SCRIPT(game_version_is_newer)
