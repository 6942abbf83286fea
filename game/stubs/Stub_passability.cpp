// Scripts of other subsystems that passability calls before their sources
// exist: logged no-ops returning undefined.
#include "game/bombs/Bombs.h"
#include "game/npc/Npc.h"

// Bomb states: the buried mine.
QTX_STUB_SCRIPT(bomb_state_mine)

// Stage NPC scripts: an NPC takes a hit.
QTX_STUB_SCRIPT(npc_suffer)
