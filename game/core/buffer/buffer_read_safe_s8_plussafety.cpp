#include "game/core/Buffer.h"

// Five signed bytes v, v + 1, v, v + 2, v: v, or undefined when they
// disagree. All five are read whatever the outcome.
QTX_SCRIPT_FILE(buffer_read_safe_s8_plussafety)

QTX_SCRIPT(buffer_read_safe_s8_plussafety) {
  V buffer = arg(0);
  V a = buffer_read_safe(buffer, 2);
  V b = buffer_read_safe(buffer, 2);
  V c = buffer_read_safe(buffer, 2);
  V d = buffer_read_safe(buffer, 2);
  V e = buffer_read_safe(buffer, 2);
  if (a == c && a == e && a == b - 1 && a == d - 2) return a;
  return V();
}
