// The scripts that fill the tile property maps (tprop_*): which tile kinds
// stop which movers, which act as a flame and where no shadow falls.
#pragma once
#include "game/core/TileKinds.h"
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(tilekind_set_solid)
QTX_DECLARE_SCRIPT(tilekind_set_solid_special)
QTX_DECLARE_SCRIPT(tilekind_set_solid_explosion)
QTX_DECLARE_SCRIPT(tilekind_set_solid_bomber)
QTX_DECLARE_SCRIPT(tilekind_set_explode_special)
QTX_DECLARE_SCRIPT(tilekind_set_no_shadow)
QTX_DECLARE_SCRIPT(tilekind_set_solid_pressure)
QTX_DECLARE_SCRIPT(tilekind_set_solid_linebomb)
QTX_DECLARE_SCRIPT(tilekind_set_solid_bombconjure)
QTX_DECLARE_SCRIPT(tilekind_set_drillable)
QTX_DECLARE_SCRIPT(tile_cache_define)

// The ceiling layer.
QTX_DECLARE_SCRIPT(tilesy_is_ceiling_tile)
