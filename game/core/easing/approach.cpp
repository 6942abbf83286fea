#include "game/core/Easing.h"

QTX_SCRIPT_FILE(approach)

QTX_SCRIPT(approach) {
  V value = arg(0), target = arg(1), step = arg(2);
  if (value < target) return min(target, value + step);
  return max(target, value - step);
}
