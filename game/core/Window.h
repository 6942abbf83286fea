// Window size settings: the window's size from the settings window_size
// and status_bar_toggle.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(window_set_size_from_config)
QTX_DECLARE_SCRIPT(window_is_size_from_config)
