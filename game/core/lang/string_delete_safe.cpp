#include "game/core/Lang.h"

QTX_SCRIPT_FILE(string_delete_safe)

QTX_SCRIPT(string_delete_safe) {
  V str = arg(0), index = arg(1), count = arg(2);
  if (string_length(str) < index) return str;
  return string_delete(str, index, count);
}
