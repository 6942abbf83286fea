#include "game/core/Random.h"

QTX_SCRIPT_FILE(dchoose)

QTX_SCRIPT(dchoose) {
  const V& list = arg(0);
  V n = array_length(list);
  V index = is_online_play() ? dirandom_range(0, n - 1) : irandom_range(0, n - 1);
  return list[index.Int()];
}
