// Scripts of the CPU players that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(nuai_item_favor_update)
QTX_DECLARE_SCRIPT(ai_qaccessible)
QTX_DECLARE_SCRIPT(ai_get_skin_specific)

QTX_DECLARE_SCRIPT(ai_work)
QTX_DECLARE_SCRIPT(nuai_initialize)
QTX_DECLARE_SCRIPT(nuai_free)
QTX_DECLARE_SCRIPT(nuai_post_initialize)
QTX_DECLARE_SCRIPT(nuai_item_favor_init)
QTX_DECLARE_SCRIPT(nuai_raycast_reset)
