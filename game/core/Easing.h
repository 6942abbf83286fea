// Easing curves (start, end, amount; the amount never clamped), the
// approach and the interpolation blends of the game.
#pragma once
#include "game/qtx/Script.h"

QTX_DECLARE_SCRIPT(ease_linear)
QTX_DECLARE_SCRIPT(ease_in_quad)
QTX_DECLARE_SCRIPT(ease_out_quad)
QTX_DECLARE_SCRIPT(ease_inout_quad)
QTX_DECLARE_SCRIPT(ease_in_cubic)
QTX_DECLARE_SCRIPT(ease_out_cubic)
QTX_DECLARE_SCRIPT(ease_inout_cubic)
QTX_DECLARE_SCRIPT(ease_in_quart)
QTX_DECLARE_SCRIPT(ease_out_quart)
QTX_DECLARE_SCRIPT(ease_inout_quart)
QTX_DECLARE_SCRIPT(ease_in_quint)
QTX_DECLARE_SCRIPT(ease_out_quint)
QTX_DECLARE_SCRIPT(ease_inout_quint)
QTX_DECLARE_SCRIPT(ease_in_sine)
QTX_DECLARE_SCRIPT(ease_out_sine)
QTX_DECLARE_SCRIPT(ease_inout_sine)
QTX_DECLARE_SCRIPT(ease_in_expo)
QTX_DECLARE_SCRIPT(ease_out_expo)
QTX_DECLARE_SCRIPT(ease_inout_expo)
QTX_DECLARE_SCRIPT(ease_in_circ)
QTX_DECLARE_SCRIPT(ease_out_circ)
QTX_DECLARE_SCRIPT(ease_inout_circ)
QTX_DECLARE_SCRIPT(ease_in_back)
QTX_DECLARE_SCRIPT(ease_out_back)
QTX_DECLARE_SCRIPT(ease_inout_back)
QTX_DECLARE_SCRIPT(ease_in_bounce)
QTX_DECLARE_SCRIPT(ease_out_bounce)
QTX_DECLARE_SCRIPT(ease_inout_bounce)
QTX_DECLARE_SCRIPT(ease_in_elastic)
QTX_DECLARE_SCRIPT(ease_out_elastic)
QTX_DECLARE_SCRIPT(ease_inout_elastic)
QTX_DECLARE_SCRIPT(ease_sequential)
QTX_DECLARE_SCRIPT(approach)
QTX_DECLARE_SCRIPT(clerp)
QTX_DECLARE_SCRIPT(elerp)

// Phase shift of the elastic curves for amplitude amp (made c again when
// it is below |c|) and period p.
V elastic_shift(V& amp, const V& c, const V& p);
