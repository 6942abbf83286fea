#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_npc)
QTX_SELF(accessible_script);

// The NPC's own predicate, with both arguments as given.
QTX_SCRIPT(accessible_npc) { return script_execute(accessible_script, arg(0), arg(1)); }
