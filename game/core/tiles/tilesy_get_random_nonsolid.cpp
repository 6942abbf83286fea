#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_random_nonsolid)
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);

// A tile that the test accepts: 16 random tries 4 tiles or more from the
// room's edges, then every tile inside the room's border in shuffled order;
// [-1, -1] when none passes.
QTX_SCRIPT(tilesy_get_random_viable_tile) {
  const V& test = arg(0);
  V w = round(room_width / 16), h = round(room_height / 16);
  for (int i = 0; i < 16; ++i) {
    V gx = irandom_range(4, w - 5);
    V gy = irandom_range(4, h - 5);
    if (call_value(test, gx, gy)) return array(gx, gy);
  }
  V list = ds_list_create();
  for (V gx = 1; gx <= w - 2; ++gx)
    for (V gy = 1; gy <= h - 2; ++gy) ds_list_add(list, gx + gy * 1000);
  ds_list_shuffle(list);
  V result = array(-1, -1);
  V n = ds_list_size(list);
  for (V i = 0; i < n; ++i) {
    V code = ds_list_find_value(list, i);
    V gx = code % 1000, gy = floor(code / 1000);
    if (call_value(test, gx, gy)) {
      result = array(gx, gy);
      break;
    }
  }
  ds_list_destroy(list);
  return result;
}
