#include "game/core/Buffer.h"
#include "game/core/Objects.h"

// A length-prefixed UTF-8 text: every counted byte is consumed (as far as
// the message holds them); the scratch buffer keeps as many as fit before
// the four-byte terminator.
QTX_SCRIPT_FILE(buffer_read_utf8string)
QTX_SELF(string_buffer);

QTX_SCRIPT(buffer_read_utf8string) {
  V buffer = arg(0);
  V scratch = dot(obj_online, string_buffer);
  buffer_seek(scratch, 0, 0);
  V n = buffer_read_safe(buffer, 3);
  V room = buffer_get_size(scratch) - 4;
  for (V i = 0; i < n; ++i) {
    V b = buffer_read_safe(buffer, 1);
    if (buffer_tell(scratch) < room) buffer_write(scratch, 1, b);
  }
  buffer_write(scratch, 5, 0);
  buffer_seek(scratch, 0, 0);
  return buffer_read(scratch, 11);
}
