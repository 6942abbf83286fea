// Scripts of the online session that other subsystems call.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(net_chat_add_debug)
QTX_DECLARE_SCRIPT(online_settings_load)
QTX_DECLARE_SCRIPT(online_settings_save)
QTX_DECLARE_SCRIPT(init_scunthorpe)
QTX_DECLARE_SCRIPT(net_frame_execution)
QTX_DECLARE_SCRIPT(netsec_obj_control_create)
QTX_DECLARE_SCRIPT(netsec_obj_control_destroy)
QTX_DECLARE_SCRIPT(get_delta_time_multiplier)
QTX_DECLARE_SCRIPT(net_remote_is_on_ground)
QTX_DECLARE_SCRIPT(netpro_add)
QTX_DECLARE_SCRIPT(net_axcord)
QTX_DECLARE_SCRIPT(net_aycord)
QTX_DECLARE_SCRIPT(net_acord)
QTX_DECLARE_SCRIPT(net_acord_single)
QTX_DECLARE_SCRIPT(net_ensure_coverup_sanity)
QTX_DECLARE_SCRIPT(netpro_emit_state_sync)
QTX_DECLARE_SCRIPT(netpro_emit_state_check)
QTX_DECLARE_SCRIPT(net_finish_match)
QTX_DECLARE_SCRIPT(net_announce_match_start)
QTX_DECLARE_SCRIPT(net_apixelcord)

// Networked procedures, online positions and the online item registry.
QTX_DECLARE_SCRIPT(netsec_item_inst_register)
