#include "game/core/Arrays.h"

// A new array without the element at index.
QTX_SCRIPT_FILE(array_delete_entry)

QTX_SCRIPT(array_delete_entry) {
  const V& source = arg(0);
  V index = arg(1);
  V result = array();
  for (V i = 0; i < index; ++i) result[i] = source[i];
  V n = array_length(source);
  for (V i = index + 1; i < n; ++i) result[i - 1] = source[i];
  return result;
}
