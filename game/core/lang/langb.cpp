#include "game/core/Lang.h"

QTX_SCRIPT_FILE(langb)

QTX_SCRIPT(langb) { return lang_breaks(lang_buttons(lang_text(arg(0)))); }
