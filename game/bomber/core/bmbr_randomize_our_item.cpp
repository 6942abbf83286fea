#include "game/bomber/Bomber.h"

// One kind that the bomber holds, each held kind equally likely (engine
// generator); the integer 0 when it holds none.
QTX_SCRIPT_FILE(bmbr_randomize_our_item)

QTX_GLOBAL(col_list);
QTX_SELF(item_count);

QTX_SCRIPT(bmbr_randomize_our_item) {
  const V list = col_list;
  ds_list_clear(list);
  for (V i = 0; i < 128; ++i)
    if (item_count[i] > 0) ds_list_add(list, i);
  if (ds_list_empty(list)) return V(0);
  V kind = ds_list_find_value(list, irandom_range(0, ds_list_size(list) - 1));
  ds_list_clear(list);
  return kind;
}
