#include "game/core/Arrays.h"

QTX_SCRIPT_FILE(ds_list_add_to_list)

QTX_SCRIPT(ds_list_add_to_list) {
  V destination = arg(0), source = arg(1);
  for (V i = 0; i < ds_list_size(source); ++i) ds_list_add(destination, ds_list_find_value(source, i));
  return V();
}
