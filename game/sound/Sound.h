// Scripts of the game's sound layer that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(sfx_add)
QTX_DECLARE_SCRIPT(sfx_set_group)
QTX_DECLARE_SCRIPT(sfx_play_pitch)
QTX_DECLARE_SCRIPT(sfx_play_ex)
QTX_DECLARE_SCRIPT(tsfx_play_ex)
QTX_DECLARE_SCRIPT(register_music)
QTX_DECLARE_SCRIPT(sfx_set_master_volume)
QTX_DECLARE_SCRIPT(sfx_bgm_stop_all)
QTX_DECLARE_SCRIPT(sfx_stop)
QTX_DECLARE_SCRIPT(bgm_play)
QTX_DECLARE_SCRIPT(bgm_play_once)
QTX_DECLARE_SCRIPT(bgm_play_battle)
