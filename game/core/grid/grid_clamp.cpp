#include "game/core/Grid.h"

QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);

V grid_gx(const V& gx) { return clamp(round(gx), 0, active_map_w_minus_1); }
V grid_gy(const V& gy) { return clamp(round(gy), 0, active_map_h_minus_1); }
