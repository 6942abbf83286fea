#include "game/core/Buffer.h"

// The text of width bytes, zero bytes skipped. A byte past the end of the
// buffer (a message cut short) reads as 0 instead of reading outside it.
QTX_SCRIPT_FILE(buffer_read_string)

QTX_SCRIPT(buffer_read_string) {
  V buffer = arg(0), width = arg(1);
  V text = "";
  for (V i = 0; i < width; ++i) {
    V c = 0;
    if (buffer_tell(buffer) < buffer_get_size(buffer)) c = buffer_read(buffer, 1);
    if (c != 0) text += chr(c);
  }
  return text;
}
