#include "game/core/Live.h"

QTX_SCRIPT_FILE(TevliveAPI)

QTX_SCRIPT(live_preinit_api) { return V(); }
