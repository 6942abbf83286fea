// Scripts of other subsystems that passability calls before their sources
// exist: logged no-ops returning undefined.
#include "game/bomber/Bomber.h"
#include "game/bombs/Bombs.h"
#include "game/npc/Npc.h"

// Bomber core: damage and knock-outs.
QTX_STUB_SCRIPT(bmbr_ko)
QTX_STUB_SCRIPT(bmbr_ko_stun)
QTX_STUB_SCRIPT(bmbr_take_damage)

// Bomb states: the buried mine.
QTX_STUB_SCRIPT(bomb_state_mine)

// Stage NPC scripts: an NPC takes a hit.
QTX_STUB_SCRIPT(npc_suffer)
