// Scripts of the menu system that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(image_menu_system_init)
QTX_DECLARE_SCRIPT(ginput_pressed)
QTX_DECLARE_SCRIPT(sidepanel_refresh)
