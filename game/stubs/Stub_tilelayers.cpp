// Scripts that the tile layers call before their own sources exist; each
// answers as a logged no-op returning undefined.
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/npc/Npc.h"
// The path-finding fields of non-player characters.
QTX_STUB_SCRIPT(npc_a_star_field_clear_mark)
QTX_STUB_SCRIPT(npc_a_star_field_mark_inaccessible)
