#include "game/core/Lang.h"

QTX_SCRIPT_FILE(lang1)

QTX_SCRIPT(lang1) { return string_replace_all(lang_text(arg(0)), "[T1]", arg(1)); }
