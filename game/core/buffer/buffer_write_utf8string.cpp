#include "game/core/Buffer.h"
#include "game/core/Objects.h"

// An unsigned 16-bit byte count, then the text's UTF-8 bytes, measured in
// the online session's scratch buffer. A text that does not fit the
// scratch buffer is sent as the empty text, so the count always matches
// the bytes that follow it.
QTX_SCRIPT_FILE(buffer_write_utf8string)
QTX_SELF(string_buffer);

QTX_SCRIPT(buffer_write_utf8string) {
  V buffer = arg(0), text = arg(1);
  V scratch = dot(obj_online, string_buffer);
  buffer_seek(scratch, 0, 0);
  buffer_write(scratch, 13, text);
  V n = buffer_tell(scratch);
  buffer_write(buffer, 3, n);
  if (n > 0) buffer_write(buffer, 13, text);
  return V();
}
