// Scripts that bombs and flames call before their own sources exist:
// logged no-ops returning undefined, each taken out by the source that
// defines it.
#include "game/bombs/Bombs.h"
#include "game/core/Tiles.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// Cover-ups, bomb states and update scripts of special bombs.
QTX_STUB_SCRIPT(bomb_coverup_create)
QTX_STUB_SCRIPT(bomb_state_mine)
QTX_STUB_SCRIPT(bomb_state_post_glove)
QTX_STUB_SCRIPT(bomb_bubble_update_script)
QTX_STUB_SCRIPT(bomb_missile_update_script)
QTX_STUB_SCRIPT(bomb_propel_update_script)

// Tile layers and gimmick tiles.
QTX_STUB_SCRIPT(tilesy_switch_surprise_floor)
QTX_STUB_SCRIPT(tribal_vine_cut)
QTX_STUB_SCRIPT(tilesy_burn_neo_grass)
// Online match: packed tiles and the cover-up list.
QTX_STUB_SCRIPT(net_acord)
QTX_STUB_SCRIPT(net_ensure_coverup_sanity)
