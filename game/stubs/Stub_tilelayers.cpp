// Scripts that the tile layers call before their own sources exist; each
// answers as a logged no-op returning undefined.
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/npc/Npc.h"

// Passability and spot queries.
QTX_STUB_SCRIPT(accessible_ground_npc)
QTX_STUB_SCRIPT(accessible_hover_npc)
QTX_STUB_SCRIPT(is_bomb_on_spot)
QTX_STUB_SCRIPT(is_item_on_spot)
QTX_STUB_SCRIPT(is_bomber_on_spot)

// Launch arcs of airborne movers, passed as values.

// The path-finding fields of non-player characters.
QTX_STUB_SCRIPT(npc_a_star_field_clear_mark)
QTX_STUB_SCRIPT(npc_a_star_field_mark_inaccessible)

// Tribal vines.
QTX_STUB_SCRIPT(tribal_vine_cut)
