#include "game/core/Grid.h"

QTX_SCRIPT_FILE(get_array_of_all_instances_position_sorted)
QTX_BUILTIN_VAR(id);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);

// The instances of object in reading order: top row first, left to right.
QTX_SCRIPT(get_array_of_all_instances_position_sorted) {
  V object = arg(0);
  V queue = ds_priority_create();
  QTX_WITH(object) ds_priority_add(queue, id, x + y * 10000);
  V sorted = array_create(ds_priority_size(queue));
  for (V i = 0; i < array_length(sorted); ++i) sorted[i] = ds_priority_delete_min(queue);
  ds_priority_destroy(queue);
  return sorted;
}
