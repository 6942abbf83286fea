#include "game/core/Grid.h"

QTX_SCRIPT_FILE(trange)
QTX_SELF(timer_slider);

QTX_SCRIPT(trange) {
  V t = arg(0), t_prev = arg(1), start = arg(2), end = arg(3);
  if (t >= start && t <= end) {
    timer_slider = (t - start) / (end - start);
    return V(true);
  }
  if (t > end && t_prev < end) {
    timer_slider = 1;
    return V(true);
  }
  return V(false);
}
