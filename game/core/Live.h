// The entry points of the live-coding library, present without live coding
// behind them, and the deactivation hooks that keep its object active.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(instance_deactivate_all_hook)
QTX_DECLARE_SCRIPT(instance_deactivate_layer_hook)
QTX_DECLARE_SCRIPT(instance_deactivate_object_hook)
QTX_DECLARE_SCRIPT(instance_deactivate_region_hook)
QTX_DECLARE_SCRIPT(room_goto_live)
QTX_DECLARE_SCRIPT(live_method)
QTX_DECLARE_SCRIPT(live_method_get_self)
QTX_DECLARE_SCRIPT(live_call)
QTX_DECLARE_SCRIPT(live_init)
QTX_DECLARE_SCRIPT(live_preinit_api)
QTX_DECLARE_SCRIPT(live_preinit_js_dummy)
QTX_DECLARE_SCRIPT(vm_v2_QtxStructBase)
