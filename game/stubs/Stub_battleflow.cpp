// Scripts that the battle flow calls before their own sources exist; each
// answers as a logged no-op returning undefined.
#include "game/ai/Ai.h"
#include "game/bomber/Bomber.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/roster/Roster.h"
#include "game/stage/Stage.h"

// Stage grid: zone push, dynamic depth, bomber occupancy, threat grid.
QTX_STUB_SCRIPT(get_zone_push)
QTX_STUB_SCRIPT(get_dynamic_depth)
QTX_STUB_SCRIPT(bomber_grid_place)
QTX_STUB_SCRIPT(bomber_grid_reset)
QTX_STUB_SCRIPT(game_update_threat_grid)

// Tile layers.
QTX_STUB_SCRIPT(tilesy_spawn_clear)
QTX_STUB_SCRIPT(tilesy_set_layer1)
QTX_STUB_SCRIPT(tilesy_soft_render)
QTX_STUB_SCRIPT(tilesy_set_layer2_ex)

// Passability and spot queries.
QTX_STUB_SCRIPT(accessible_bomber)
QTX_STUB_SCRIPT(accessible_bomber_spawn)
QTX_STUB_SCRIPT(accessible_bomb_unsafe)
QTX_STUB_SCRIPT(is_bomb_on_spot_unsafe)
QTX_STUB_SCRIPT(is_soft_on_spot)
QTX_STUB_SCRIPT(is_item_on_stage)
QTX_STUB_SCRIPT(is_item_banned_right_now)

// Airborne objects.
QTX_STUB_SCRIPT(midair_launch_1tilehop_arc)

// Bomber core and bomber sprites.
QTX_STUB_SCRIPT(bmbr_item_inherit_handicap)
QTX_STUB_SCRIPT(bmbr_update_sprite)
QTX_STUB_SCRIPT(bmbr_get_spriteset)
QTX_STUB_SCRIPT(bmbr_set_spriteset)

// AI personality of a character.
QTX_STUB_SCRIPT(ai_get_skin_specific)

// Characters.
QTX_STUB_SCRIPT(chara_get)
QTX_STUB_SCRIPT(chara_get_walk_type)

// Stage table and per-room stage configuration.
QTX_STUB_SCRIPT(bwstage_get_variants)
QTX_STUB_SCRIPT(bsstage_get_variant_number)
QTX_STUB_SCRIPT(bsstage_get_classic_variants)
QTX_STUB_SCRIPT(bsstage_get_saturn_variants)
QTX_STUB_SCRIPT(bsstage_get_onlinepc_variants)
QTX_STUB_SCRIPT(bsstage_get_quenmar_variants)
QTX_STUB_SCRIPT(map_config)

// Online: state sync and check procedures, the remote bombers' ground test.
QTX_STUB_SCRIPT(netpro_emit_state_sync)
QTX_STUB_SCRIPT(netpro_emit_state_check)
QTX_STUB_SCRIPT(net_remote_is_on_ground)

// Side panels.
QTX_STUB_SCRIPT(sidepanel_lock)
