// Scripts of the menu system that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(image_menu_system_init)
QTX_DECLARE_SCRIPT(ginput_pressed)
QTX_DECLARE_SCRIPT(sidepanel_refresh)
QTX_DECLARE_SCRIPT(sidepanel_lock)
QTX_DECLARE_SCRIPT(introtext_start_slidein)
QTX_DECLARE_SCRIPT(introtext_end_vertvanish)
QTX_DECLARE_SCRIPT(input_player_usable)
