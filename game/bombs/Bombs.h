// Scripts of the bombs and the bombers' bomb actions that other subsystems
// call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(bmbr_reset_bomb_type)
QTX_DECLARE_SCRIPT(bmbr_skull_throw)
QTX_DECLARE_SCRIPT(bmbr_disable_painting_stuff)
QTX_DECLARE_SCRIPT(bmbr_bomb_change)
QTX_DECLARE_SCRIPT(bmbr_bomb_conjure)
QTX_DECLARE_SCRIPT(bmbr_gun_fire)
QTX_DECLARE_SCRIPT(bmbr_juggle_glove)

QTX_DECLARE_SCRIPT(bmbr_place_bomb)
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
QTX_DECLARE_SCRIPT(bomb_register_action)
QTX_DECLARE_SCRIPT(bomb_activate_anime)
QTX_DECLARE_SCRIPT(bomb_anime_land)
QTX_DECLARE_SCRIPT(bomb_state_post_land)
