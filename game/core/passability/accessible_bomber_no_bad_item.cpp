#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber_no_bad_item)

QTX_SCRIPT(accessible_bomber_no_bad_item) { return bomber_passage(arg(0), arg(1), true); }
