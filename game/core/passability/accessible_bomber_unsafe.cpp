#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber_unsafe)

QTX_SCRIPT(accessible_bomber_unsafe) { return bomber_passage(arg(0), arg(1), false); }
