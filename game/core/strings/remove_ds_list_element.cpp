#include "game/core/Strings.h"

// Removes every entry equal to value from the list.
QTX_SCRIPT_FILE(remove_ds_list_element)

QTX_SCRIPT(remove_ds_list_element) {
  V list = arg(0), value = arg(1);
  V i = ds_list_find_index(list, value);
  while (i != -1) {
    ds_list_delete(list, i);
    i = ds_list_find_index(list, value);
  }
  return V();
}
