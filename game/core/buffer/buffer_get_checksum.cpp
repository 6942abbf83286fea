#include "game/core/Buffer.h"

// (sum of byte k times 1 + (k mod 10)) mod 1000000 over [start, end); the
// position is left where it was.
QTX_SCRIPT_FILE(buffer_get_checksum)

QTX_SCRIPT(buffer_get_checksum) {
  V buffer = arg(0), start = arg(1), end = arg(2);
  V position = buffer_tell(buffer);
  V sum = 0;
  buffer_seek(buffer, 0, start);
  V s = 0;
  for (V i = start; i < end; ++i) {
    V b = buffer_read(buffer, 1);
    sum = (sum + b * (1 + s)) % 1000000;
    s = (s + 1) % 10;
  }
  buffer_seek(buffer, 0, position);
  return sum;
}
