#include "game/core/Arrays.h"

// A new array with the same elements (shallow).
QTX_SCRIPT_FILE(array_clone)

QTX_SCRIPT(array_clone) {
  const V& source = arg(0);
  V n = array_length(source);
  V result = array_create(n);
  for (V i = 0; i < n; ++i) result[i] = source[i];
  return result;
}
