// Tile coordinates, packed positions, counter helpers and grid
// neighbours of the stage grid (16-pixel tiles, the active arena).
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(tilesy_gx)
QTX_DECLARE_SCRIPT(tilesy_gy)
QTX_DECLARE_SCRIPT(tilesy_x)
QTX_DECLARE_SCRIPT(tilesy_y)
QTX_DECLARE_SCRIPT(gx_gy_to_float)
QTX_DECLARE_SCRIPT(gx_from_float)
QTX_DECLARE_SCRIPT(gy_from_float)
QTX_DECLARE_SCRIPT(float_to_gx_gy)
QTX_DECLARE_SCRIPT(teq)
QTX_DECLARE_SCRIPT(trange)
QTX_DECLARE_SCRIPT(irange)
QTX_DECLARE_SCRIPT(round_lerp)
QTX_DECLARE_SCRIPT(tneigh)
QTX_DECLARE_SCRIPT(tneighd)
QTX_DECLARE_SCRIPT(tneighd_samezone)
QTX_DECLARE_SCRIPT(tneighd_modify)
QTX_DECLARE_SCRIPT(taccessibleneigh)

// The column and row clamps, expanded in place by the grid queries:
// the nearest whole column (row) inside the active arena.
V grid_gx(const V& gx);
V grid_gy(const V& gy);

// The neighbour of [x, y] by (dx, dy): clamped into the arena, then moved
// on through a passage of the floor layer and one of the block layer. With
// samezone a passage that moves more than one tile or 8 in height ends the
// search with [0, 0]. Sets nx, ny; false for [0, 0].
bool grid_step(const V& x, const V& y, const V& dx, const V& dy, bool samezone, V& nx, V& ny);
// The direction number 0..3 of any direction value.
V grid_direction(const V& dir);

// Wrap-passage neighbours and the zone offsets under a point.
QTX_DECLARE_SCRIPT(tneighu)
QTX_DECLARE_SCRIPT(get_zone_push)
