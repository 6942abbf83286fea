#include "game/online/Online.h"

// The last frame's length against a sixtieth of a second; 1 within 3 %.
QTX_SCRIPT_FILE(get_delta_time_multiplier)
QTX_BUILTIN_VAR(delta_time);

QTX_SCRIPT(get_delta_time_multiplier) {
  V r = delta_time / 16666.66;
  if (abs(r - 1) < 0.03) return V(1.0);
  return r;
}
