#include "game/core/Buffer.h"

// Exactly width bytes: the low byte of each character's code, then zeros.
QTX_SCRIPT_FILE(buffer_write_string)

QTX_SCRIPT(buffer_write_string) {
  V buffer = arg(0), width = arg(1), text = arg(2);
  for (V i = 0; i < width; ++i) {
    if (i < string_length(text))
      buffer_write(buffer, 1, ord(string_char_at(text, i + 1)));
    else
      buffer_write(buffer, 1, 0);
  }
  return V();
}
