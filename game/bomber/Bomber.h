// Scripts of the bombers' core and states that other subsystems call.
// Scripts of the bombers that other subsystems call: the bomber core, the
// bomber states and the bomber sprites.
#pragma once
#include "game/qtx/Script.h"

// The state machine.
QTX_DECLARE_SCRIPT(bmbr_end_state_map_define)
QTX_DECLARE_SCRIPT(bmbr_activate_state)
QTX_DECLARE_SCRIPT(bmbr_revert_state)
// One step of the current state (the bomber's move-and-act event calls it):
// timer advances by dt and the state script runs; nothing without a state.
void bmbr_run_state();

// Voices and the running sound.
QTX_DECLARE_SCRIPT(bmbr_sfx_play_stun)
QTX_DECLARE_SCRIPT(bmbr_sfx_play_throw)
QTX_DECLARE_SCRIPT(bmbr_stop_interrupt_sound)

// Walking speed, items, hits and respawn.
QTX_DECLARE_SCRIPT(bmbr_update_walk_speed)
QTX_DECLARE_SCRIPT(bmbr_pick_item)
QTX_DECLARE_SCRIPT(bmbr_item_initial_state)
QTX_DECLARE_SCRIPT(bmbr_item_inherit_handicap)
QTX_DECLARE_SCRIPT(bmbr_lose_item)
QTX_DECLARE_SCRIPT(bmbr_lose_hyper_king)
QTX_DECLARE_SCRIPT(bmbr_randomize_our_item)
QTX_DECLARE_SCRIPT(bmbr_scatter_items)
QTX_DECLARE_SCRIPT(bmbr_spit_item_online_proof)
QTX_DECLARE_SCRIPT(bmbr_spit_item)
QTX_DECLARE_SCRIPT(bmbr_merger_inhale)
QTX_DECLARE_SCRIPT(bmbr_merger_carry)
QTX_DECLARE_SCRIPT(bmbr_merger_unmerge)
QTX_DECLARE_SCRIPT(bmbr_stop_wet_floor_momentum)
QTX_DECLARE_SCRIPT(bmbr_snap_to_grid_if_next_to_a_pipe_and_downscaled)
QTX_DECLARE_SCRIPT(bmbr_reset_me)
QTX_DECLARE_SCRIPT(bmbr_revenge_reset_health)
QTX_DECLARE_SCRIPT(bmbr_ko)
QTX_DECLARE_SCRIPT(bmbr_ko_stun)
QTX_DECLARE_SCRIPT(bmbr_take_damage)

// States.
QTX_DECLARE_SCRIPT(bmbr_state_ko)
QTX_DECLARE_SCRIPT(bmbr_state_air)
QTX_DECLARE_SCRIPT(bmbr_state_beach_avenger)
QTX_DECLARE_SCRIPT(bmbr_state_bomb_change)
QTX_DECLARE_SCRIPT(bmbr_state_bomb_conjure)
QTX_DECLARE_SCRIPT(bmbr_state_grabbed_lock)
QTX_DECLARE_SCRIPT(bmbr_state_gun)
QTX_DECLARE_SCRIPT(bmbr_state_hyper_lock)
QTX_DECLARE_SCRIPT(bmbr_state_juggleglove)
QTX_DECLARE_SCRIPT(bmbr_state_ko_stun)

// Not written yet: other states, their end scripts and the states' helpers.
QTX_DECLARE_SCRIPT(bmbr_state_filler)
QTX_DECLARE_SCRIPT(bmbr_state_stun)
QTX_DECLARE_SCRIPT(bmbr_state_lose_steed)
QTX_DECLARE_SCRIPT(bmbr_state_revenge_respawn)
QTX_DECLARE_SCRIPT(bmbr_state_marblebomb)
QTX_DECLARE_SCRIPT(bmbr_state_powerglove)
QTX_DECLARE_SCRIPT(bmbr_end_state_powerglove)
QTX_DECLARE_SCRIPT(bmbr_state_dash)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_brown_shoot)
QTX_DECLARE_SCRIPT(bmbr_end_state_zizir_brown_shoot)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_evil_bash)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_violet_throw)
QTX_DECLARE_SCRIPT(bmbr_end_state_zizir_violet_throw)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_olive_infect)
QTX_DECLARE_SCRIPT(bmbr_end_state_zizir_olive_infect)
QTX_DECLARE_SCRIPT(bmbr_get_frequent_throws)
QTX_DECLARE_SCRIPT(bmbr_save_throw_position)
// Sprites of the bombers.
QTX_DECLARE_SCRIPT(bmbr_set_sprite)
QTX_DECLARE_SCRIPT(bmbr_spriteset_normal)
QTX_DECLARE_SCRIPT(bmbr_spriteset_nzizir)
// Health, diseases and the action items of the first share of the core.
QTX_DECLARE_SCRIPT(bmbr_gain_health)
QTX_DECLARE_SCRIPT(bmbr_gain_full_health)
QTX_DECLARE_SCRIPT(bmbr_disease_infect_self)
QTX_DECLARE_SCRIPT(bmbr_clear_d_item)

// The bomb-kind flag that item kind kind (16 to 41) sets, and the action
// item flag (D item) of kinds 95 to 99, 117 and 119 to 121.
const qtx::SelfVar& bmbr_bomb_type_flag(int kind);
const qtx::SelfVar& bmbr_d_item_flag(int kind);
// Every bomber that the carrier holds onto the carrier (hidden while
// carried, shown on release), with 150 frames of protection.
void bmbr_merger_place(bool show);
QTX_DECLARE_SCRIPT(bmbr_update_sprite)
QTX_DECLARE_SCRIPT(bmbr_get_spriteset)
QTX_DECLARE_SCRIPT(bmbr_set_spriteset)
QTX_DECLARE_SCRIPT(bmbr_handle_game_start)

// Bomber core.
QTX_DECLARE_SCRIPT(bmbr_entered_tile)
QTX_DECLARE_SCRIPT(bmbr_electric_stun)
QTX_DECLARE_SCRIPT(bmbr_instant_ko)
QTX_DECLARE_SCRIPT(bmbr_force_off_tile)
QTX_DECLARE_SCRIPT(bmbr_pick_item_1)
QTX_DECLARE_SCRIPT(bmbr_be_grabbed)
QTX_DECLARE_SCRIPT(bmbr_start_lerp_jump)
QTX_DECLARE_SCRIPT(bmbr_net_recalculate_available_bombs)
QTX_DECLARE_SCRIPT(bmbr_oshikura)
QTX_DECLARE_SCRIPT(bmbr_handle_kick_lag)
QTX_DECLARE_SCRIPT(bmbr_ruse)

// Bomber states.
QTX_DECLARE_SCRIPT(bmbr_escape_solid_tile)
QTX_DECLARE_SCRIPT(bmbr_escape_solid_tile_opposite_dir)

// Bomber sprites.

// States compared by reference, pushes off a tile and instance creation
// of the bomber core.
QTX_DECLARE_SCRIPT(bmbr_state_rocket)
QTX_DECLARE_SCRIPT(bmbr_state_get_zizir)
QTX_DECLARE_SCRIPT(bmbr_state_detonator)
QTX_DECLARE_SCRIPT(bmbr_state_online_get_zizir)
QTX_DECLARE_SCRIPT(bmbr_state_zizir_robo_launch)
QTX_DECLARE_SCRIPT(bmbr_lerp_to_nearest_safe_tile)
QTX_DECLARE_SCRIPT(bmbr_lerp_to_nearest_safe_tile_impl)
QTX_DECLARE_SCRIPT(instance_create_new_depth)
