// Scripts of other subsystems that passability calls before their sources
// exist: logged no-ops returning undefined.
#include "game/npc/Npc.h"

// Stage NPC scripts: an NPC takes a hit.
QTX_STUB_SCRIPT(npc_suffer)
