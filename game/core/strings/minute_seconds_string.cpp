#include "game/core/Strings.h"

// Seconds as "m:ss" (fractions of a second with two decimals).
QTX_SCRIPT_FILE(minute_seconds_string)

QTX_SCRIPT(minute_seconds_string) {
  V t = arg(0);
  V s = t % 60;
  V m = floor(t / 60);
  if (s >= 10) return string(m) + ":" + string(s);
  return string(m) + ":0" + string(s);
}
