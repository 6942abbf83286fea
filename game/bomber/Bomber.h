// Scripts of the bombers that other subsystems call: the bomber core, the
// bomber states and the bomber sprites.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_end_state_map_define)
QTX_DECLARE_SCRIPT(bmbr_set_sprite)
QTX_DECLARE_SCRIPT(bmbr_activate_state)
QTX_DECLARE_SCRIPT(bmbr_state_filler)

// Bomber core.
QTX_DECLARE_SCRIPT(bmbr_update_walk_speed)
QTX_DECLARE_SCRIPT(bmbr_entered_tile)
QTX_DECLARE_SCRIPT(bmbr_electric_stun)
QTX_DECLARE_SCRIPT(bmbr_ko)
QTX_DECLARE_SCRIPT(bmbr_ko_stun)
QTX_DECLARE_SCRIPT(bmbr_instant_ko)
QTX_DECLARE_SCRIPT(bmbr_force_off_tile)
QTX_DECLARE_SCRIPT(bmbr_take_damage)
QTX_DECLARE_SCRIPT(bmbr_pick_item)
QTX_DECLARE_SCRIPT(bmbr_pick_item_1)
QTX_DECLARE_SCRIPT(bmbr_item_initial_state)
QTX_DECLARE_SCRIPT(bmbr_disease_infect_self)
QTX_DECLARE_SCRIPT(bmbr_lose_hyper_king)
QTX_DECLARE_SCRIPT(bmbr_be_grabbed)
QTX_DECLARE_SCRIPT(bmbr_start_lerp_jump)
QTX_DECLARE_SCRIPT(bmbr_merger_carry)
QTX_DECLARE_SCRIPT(bmbr_merger_inhale)
QTX_DECLARE_SCRIPT(bmbr_merger_unmerge)
QTX_DECLARE_SCRIPT(bmbr_net_recalculate_available_bombs)
QTX_DECLARE_SCRIPT(bmbr_oshikura)
QTX_DECLARE_SCRIPT(bmbr_handle_kick_lag)
QTX_DECLARE_SCRIPT(bmbr_ruse)
QTX_DECLARE_SCRIPT(bmbr_stop_interrupt_sound)

// Bomber states.
QTX_DECLARE_SCRIPT(bmbr_revert_state)
QTX_DECLARE_SCRIPT(bmbr_state_stun)
QTX_DECLARE_SCRIPT(bmbr_escape_solid_tile)
QTX_DECLARE_SCRIPT(bmbr_escape_solid_tile_opposite_dir)

// Bomber sprites.
QTX_DECLARE_SCRIPT(bmbr_spriteset_normal)
QTX_DECLARE_SCRIPT(bmbr_update_sprite)
