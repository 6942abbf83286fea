// Bombs and flames: placing a bomb, the bomb's kind, timers, sprites and
// action record, the explosion on a tile and its wings, the threat that a
// coming explosion casts, and the fuse scripts; the bombers' bomb actions
// that other subsystems call; the bomb's flight and state scripts.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_reset_bomb_type)
QTX_DECLARE_SCRIPT(bmbr_skull_throw)
QTX_DECLARE_SCRIPT(bmbr_disable_painting_stuff)
QTX_DECLARE_SCRIPT(bmbr_bomb_change)
QTX_DECLARE_SCRIPT(bmbr_bomb_conjure)
QTX_DECLARE_SCRIPT(bmbr_gun_fire)
QTX_DECLARE_SCRIPT(bmbr_juggle_glove)

// Placing.
QTX_DECLARE_SCRIPT(bmbr_place_bomb)
// The bomb instance and its kind.
QTX_DECLARE_SCRIPT(bomb_create)
QTX_DECLARE_SCRIPT(bomb_inherited_properties)
QTX_DECLARE_SCRIPT(bomb_reset_type)
QTX_DECLARE_SCRIPT(bomb_update_script)
// Sprites and animations.
QTX_DECLARE_SCRIPT(bomb_get_sprite)
QTX_DECLARE_SCRIPT(bomb_activate_anime)
QTX_DECLARE_SCRIPT(bomb_anime_plant)
QTX_DECLARE_SCRIPT(bomb_anime_land)
QTX_DECLARE_SCRIPT(bomb_anime_blowdemerge)
// Action record of online play.
QTX_DECLARE_SCRIPT(bomb_register_action)
QTX_DECLARE_SCRIPT(bomb_has_registered_action)
// Timers.
QTX_DECLARE_SCRIPT(bomb_set_default_countdown)
QTX_DECLARE_SCRIPT(bomb_set_remocon_countdown)
QTX_DECLARE_SCRIPT(bomb_tune_timers)
// Fuses.
QTX_DECLARE_SCRIPT(bomb_fuse_script)
QTX_DECLARE_SCRIPT(bomb_remote_fuse_script)
QTX_DECLARE_SCRIPT(bomb_missile_fuse_script)
// Explosions.
QTX_DECLARE_SCRIPT(explosion_create)
QTX_DECLARE_SCRIPT(explosion_create_core)
QTX_DECLARE_SCRIPT(explosion_wing_create)
QTX_DECLARE_SCRIPT(explosion_get_sprite)
QTX_DECLARE_SCRIPT(explosion_visibility)
QTX_DECLARE_SCRIPT(create_stage_neutral_explosion)
QTX_DECLARE_SCRIPT(fx_part_boom)
// Threat of coming explosions.
QTX_DECLARE_SCRIPT(bomb_send_threat_wing)
QTX_DECLARE_SCRIPT(bomb_send_diagonal_threat_wing)

// Cover-ups, bomb states and update scripts of special bombs.
QTX_DECLARE_SCRIPT(bomb_coverup_create)
QTX_DECLARE_SCRIPT(bomb_state_mine)
QTX_DECLARE_SCRIPT(bomb_state_post_glove)
QTX_DECLARE_SCRIPT(bomb_bubble_update_script)
QTX_DECLARE_SCRIPT(bomb_missile_update_script)
QTX_DECLARE_SCRIPT(bomb_propel_update_script)

// The 28 kind flags of a bomb (pr_gold to pr_propel), in the order in
// which a bomb's kind is cleared and copied.
extern const qtx::SelfVar bomb_kind_flags[28];
QTX_DECLARE_SCRIPT(bomb_anime_kickstop)
QTX_DECLARE_SCRIPT(bomb_anime_pilepower)
// What a bomb meets on the grid, its flight and its states.
QTX_DECLARE_SCRIPT(bomb_entered_tile)
QTX_DECLARE_SCRIPT(bomb_get_kicked_into)
QTX_DECLARE_SCRIPT(bomb_coverup_lock_in)
QTX_DECLARE_SCRIPT(bomb_land_on_top)
QTX_DECLARE_SCRIPT(bomb_midair_launch)
QTX_DECLARE_SCRIPT(bomb_midair_land)
QTX_DECLARE_SCRIPT(bomb_state_post_land)
QTX_DECLARE_SCRIPT(bomb_tracing_update_path)
QTX_DECLARE_SCRIPT(bomb_execute_vacuum)
QTX_DECLARE_SCRIPT(bmbr_kick_bomb)
QTX_DECLARE_SCRIPT(bmbr_kick_is_possible)
QTX_DECLARE_SCRIPT(bmbr_kick_fill_in)
QTX_DECLARE_SCRIPT(bmbr_stop_kicked_bombs)
QTX_DECLARE_SCRIPT(bmbr_remocon)
QTX_DECLARE_SCRIPT(bomb_can_be_gloved)
QTX_DECLARE_SCRIPT(bomb_create_coverup)
QTX_DECLARE_SCRIPT(billiard_ball_kick_request)
QTX_DECLARE_SCRIPT(chocolate_warp_effect)
QTX_DECLARE_SCRIPT(midair_get_gravity)
