#include "game/core/Buffer.h"

QTX_SCRIPT_FILE(buffer_read_string_safe)

QTX_SCRIPT(buffer_read_string_safe) {
  V buffer = arg(0), width = arg(1);
  V text = "";
  for (V i = 0; i < width; ++i) {
    V c = buffer_read_safe(buffer, 1);
    if (c != 0) text += chr(c);
  }
  return text;
}
