#include "game/core/Strings.h"

// The value's text cut to a pixel width and ended with "..." when cut.
QTX_SCRIPT_FILE(string_compress)

QTX_SCRIPT(string_compress) {
  V t = string(arg(0));
  V width = arg(1);
  V w = string_width(t);
  V cut = false;
  while (w > width && string_length(t) > 0) {
    t = string_delete(t, string_length(t), 1);
    w = string_width(t);
    cut = true;
  }
  if (cut) {
    t += "...";
    while (string_width(t) > width && string_length(t) > 3) t = string_delete(t, string_length(t) - 3, 1);
  }
  return t;
}
