// Game scripts that the bomb object and the field items call before their
// own sources exist. Each answers as a logged no-op returning undefined;
// the source that defines a script takes its line out of this list.
#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Draw.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/items/FieldItems.h"
#include "game/modes/Modes.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// Bomb scripts, bomb states and flames.
QTX_STUB_SCRIPT(bomb_anime_kickstop)
QTX_STUB_SCRIPT(bomb_anime_pilepower)
QTX_STUB_SCRIPT(bomb_entered_tile)
QTX_STUB_SCRIPT(bomb_get_kicked_into)
QTX_STUB_SCRIPT(bomb_coverup_lock_in)
QTX_STUB_SCRIPT(bomb_land_on_top)
QTX_STUB_SCRIPT(bomb_midair_launch)
QTX_STUB_SCRIPT(bomb_midair_land)
QTX_STUB_SCRIPT(bomb_state_post_land)
QTX_STUB_SCRIPT(bomb_tracing_update_path)
QTX_STUB_SCRIPT(bomb_execute_vacuum)

// Tile layers.
QTX_STUB_SCRIPT(tilesy_set_online_block)
QTX_STUB_SCRIPT(tilesy_clear_my_online_block)
QTX_STUB_SCRIPT(tilesy_panel_paint)

// Grid movement and airborne objects.
QTX_STUB_SCRIPT(grabby_prepare_receiver)
QTX_STUB_SCRIPT(grabby_generic_be_grabbed_by)

// Rendering support and the shared drawing routines.
QTX_STUB_SCRIPT(draw_item_ext)

// Bomber core, battle flow and online play.
QTX_STUB_SCRIPT(instance_create_new_depth)
QTX_STUB_SCRIPT(net_acord_single)
QTX_STUB_SCRIPT(netsec_item_inst_register)

// Field items: the looks, flight hooks and blow-up effect.
QTX_STUB_SCRIPT(item_blow_up_effect)
QTX_STUB_SCRIPT(item_midair_launch)
QTX_STUB_SCRIPT(item_midair_land)
QTX_STUB_SCRIPT(item_land_on_top)
QTX_STUB_SCRIPT(item_basic_animate)
QTX_STUB_SCRIPT(item_basic_draw)
QTX_STUB_SCRIPT(item_saturn_animate)
QTX_STUB_SCRIPT(item_saturn_draw)
QTX_STUB_SCRIPT(item_power_animate)
QTX_STUB_SCRIPT(item_power_draw)
QTX_STUB_SCRIPT(item_egg_animate)
QTX_STUB_SCRIPT(item_egg_draw)
