#include "game/core/Lang.h"

QTX_SCRIPT_FILE(langn)

QTX_SCRIPT(langn) { return lang_breaks(lang_text(arg(0))); }
