#include "game/core/Lang.h"

QTX_SCRIPT_FILE(lang)

QTX_SCRIPT(lang) { return lang_text(arg(0)); }
