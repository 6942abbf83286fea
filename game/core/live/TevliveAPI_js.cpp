#include "game/core/Live.h"

QTX_SCRIPT_FILE(TevliveAPI_js)

QTX_SCRIPT(live_preinit_js_dummy) { return V(); }
