// Bombs and flames: the bomb instance and its kind, sprites, animations,
// timers, fuses and action record, the explosion on a tile and its wings,
// the threat of a coming explosion, and the bomb's flight and state
// scripts.
#pragma once
#include "game/qtx/Script.h"

// The bomb instance and its kind.
QTX_DECLARE_SCRIPT(bomb_create)
QTX_DECLARE_SCRIPT(bomb_reset_type)
// Sprites and animations.
QTX_DECLARE_SCRIPT(bomb_get_sprite)
QTX_DECLARE_SCRIPT(bomb_activate_anime)
QTX_DECLARE_SCRIPT(bomb_anime_plant)
QTX_DECLARE_SCRIPT(bomb_anime_kickstop)
QTX_DECLARE_SCRIPT(bomb_anime_pilepower)
// Action record of online play.
QTX_DECLARE_SCRIPT(bomb_register_action)
// Timers and fuses.
QTX_DECLARE_SCRIPT(bomb_tune_timers)
QTX_DECLARE_SCRIPT(bomb_fuse_script)
// Explosions.
QTX_DECLARE_SCRIPT(explosion_create)
QTX_DECLARE_SCRIPT(explosion_wing_create)
// Threat of coming explosions.
QTX_DECLARE_SCRIPT(bomb_send_threat_wing)
QTX_DECLARE_SCRIPT(bomb_send_diagonal_threat_wing)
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
