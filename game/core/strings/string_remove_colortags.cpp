#include "game/core/Strings.h"

// Deletes every "\v" with the three colour characters after it, scanning
// from the end.
QTX_SCRIPT_FILE(string_remove_colortags)

QTX_SCRIPT(string_remove_colortags) {
  V t = arg(0);
  for (V i = string_length(t); i >= 1; --i)
    if (string_char_at(t, i) == "\v") t = string_delete(t, i, 4);
  return t;
}
