// Scripts of the field items that other subsystems call: the item hints
// already shown ("itemhint.dat"), the item looks and flight hooks, and the
// vanishing and blow-up effects.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(itemhint_load)
QTX_DECLARE_SCRIPT(itemhint_save)
QTX_DECLARE_SCRIPT(itemhint_activate)
QTX_DECLARE_SCRIPT(item_is_special)
QTX_DECLARE_SCRIPT(reload_reset)
QTX_DECLARE_SCRIPT(reload_is_active)
QTX_DECLARE_SCRIPT(reload_activate)
QTX_DECLARE_SCRIPT(item_vanish_effect)
QTX_DECLARE_SCRIPT(item_tsa_animate)
QTX_DECLARE_SCRIPT(item_tsa_draw)
QTX_DECLARE_SCRIPT(item_blow_up_effect)
QTX_DECLARE_SCRIPT(item_midair_launch)
QTX_DECLARE_SCRIPT(item_midair_land)
QTX_DECLARE_SCRIPT(item_land_on_top)
QTX_DECLARE_SCRIPT(item_basic_animate)
QTX_DECLARE_SCRIPT(item_basic_draw)
QTX_DECLARE_SCRIPT(item_saturn_animate)
QTX_DECLARE_SCRIPT(item_saturn_draw)
QTX_DECLARE_SCRIPT(item_power_animate)
QTX_DECLARE_SCRIPT(item_power_draw)
QTX_DECLARE_SCRIPT(item_egg_animate)
QTX_DECLARE_SCRIPT(item_egg_draw)

// Sprites of the field items by their index in the game data file: the
// standard item sheet (a sub-image per item kind), the frames of ordinary
// and hard items in the standard and power looks, the classic and tsa item
// sheets, the tsa ground frames, the trail images and the shadow.
constexpr int SPR_ITEM_SHEET = 1641;
constexpr int SPR_ITEM_FRAME = 1631;
constexpr int SPR_ITEM_FRAME_HARD = 1613;
constexpr int SPR_ITEM_FRAME_POWER = 1628;
constexpr int SPR_ITEM_FRAME_POWER_HARD = 1612;
constexpr int SPR_ITEM_SHEET_CLASSIC = 1073;
constexpr int SPR_ITEM_SHEET_TSA = 1074;
constexpr int SPR_ITEM_FRAME_TSA = 1075;
constexpr int SPR_ITEM_FRAME_TSA_HARD = 1076;
constexpr int SPR_ITEM_TRAIL = 1077;
constexpr int SPR_ITEM_TRAIL_HARD = 1078;
constexpr int SPR_SHADOW = 2947;
QTX_DECLARE_SCRIPT(reload_process)
