// Game scripts that the bomber object calls before their own sources
// exist. Each answers as a logged no-op returning undefined; the source
// that defines a script takes its line out of this list.
#include "game/ai/Ai.h"
#include "game/bombs/Bombs.h"
#include "game/bomber/Bomber.h"
#include "game/core/Battle.h"
#include "game/core/Grid.h"
#include "game/core/Movement.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"
#include "game/items/FieldItems.h"
#include "game/menus/Menus.h"
#include "game/online/Online.h"
#include "game/render/Render.h"

// Tile layers: respawn tiles, neo grass.
QTX_STUB_SCRIPT(tilesy_shake_neo_grass)

// Bomber states.
QTX_STUB_SCRIPT(bmbr_state_detonator)
QTX_STUB_SCRIPT(bmbr_state_drill)
QTX_STUB_SCRIPT(bmbr_state_fountain_spring)
QTX_STUB_SCRIPT(bmbr_state_get_zizir)
QTX_STUB_SCRIPT(bmbr_state_lerp_jump)
QTX_STUB_SCRIPT(bmbr_state_linebomb)
QTX_STUB_SCRIPT(bmbr_state_punch)
QTX_STUB_SCRIPT(bmbr_state_push)
QTX_STUB_SCRIPT(bmbr_state_ring_rope)
QTX_STUB_SCRIPT(bmbr_state_rocket)
QTX_STUB_SCRIPT(bmbr_state_sb1_spring)
QTX_STUB_SCRIPT(bmbr_state_shield)
QTX_STUB_SCRIPT(bmbr_state_squirt_gun)
QTX_STUB_SCRIPT(bmbr_state_whip)
QTX_STUB_SCRIPT(bmbr_state_zizir_green_dash)
QTX_STUB_SCRIPT(bmbr_state_zizir_orange_block)

// Bomber bomb actions and bomb scripts.
QTX_STUB_SCRIPT(billiard_ball_kick_request)
QTX_STUB_SCRIPT(bmbr_kick_bomb)
QTX_STUB_SCRIPT(bmbr_kick_fill_in)
QTX_STUB_SCRIPT(bmbr_kick_is_possible)
QTX_STUB_SCRIPT(bmbr_remocon)
QTX_STUB_SCRIPT(bmbr_stop_kicked_bombs)
QTX_STUB_SCRIPT(bomb_can_be_gloved)
QTX_STUB_SCRIPT(bomb_create_coverup)
QTX_STUB_SCRIPT(chocolate_warp_effect)

// Bomber core.
QTX_STUB_SCRIPT(bmbr_be_grabbed)
QTX_STUB_SCRIPT(bmbr_electric_stun)
QTX_STUB_SCRIPT(bmbr_handle_kick_lag)
QTX_STUB_SCRIPT(bmbr_land_on_top)
QTX_STUB_SCRIPT(bmbr_midair_land)
QTX_STUB_SCRIPT(bmbr_midair_launch)
QTX_STUB_SCRIPT(bmbr_net_recalculate_available_bombs)
QTX_STUB_SCRIPT(bmbr_oshikura)
QTX_STUB_SCRIPT(bmbr_pick_item_1)
QTX_STUB_SCRIPT(bmbr_ruse)
QTX_STUB_SCRIPT(bmbr_start_lerp_jump)

// Field items.
QTX_STUB_SCRIPT(reload_process)

// AI driver.
QTX_STUB_SCRIPT(ai_work)

// Networked procedures and online positions.
QTX_STUB_SCRIPT(net_apixelcord)

// Characters: the idle script that stops.
QTX_STUB_SCRIPT(chara_idle_stop)
