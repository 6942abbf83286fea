#include "game/core/Random.h"

// Weighted choice from [value, weight, value, weight, ...]; always the
// engine generator, one draw.
QTX_SCRIPT_FILE(choose_ex)

QTX_SCRIPT(choose_ex) {
  const V& pairs = arg(0);
  V length = array_length(pairs);
  V total = 0;
  for (V i = 1; i < length; i += 2) total += pairs[i];
  V r = random(total);
  for (V i = 0; i < length; i += 2) {
    V weight = pairs[i + 1];
    if (r < weight) return pairs[i];
    r -= weight;
  }
  return pairs[length - 2];
}
