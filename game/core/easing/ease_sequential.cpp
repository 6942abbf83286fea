#include "game/core/Easing.h"

QTX_SCRIPT_FILE(ease_sequential)

QTX_SCRIPT(ease_sequential) {
  V curve = arg(0), start = arg(1), end = arg(2), position = arg(3);
  V window_start = arg(4), window_end = arg(5);
  if (position >= window_start && position <= window_end) {
    V amount = (position - window_start) / (window_end - window_start);
    return script_execute(curve, start, end, amount);
  }
  return arg(6);
}
