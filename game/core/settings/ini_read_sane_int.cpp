#include "game/core/Settings.h"

// The rounded value when allowed holds it; otherwise default as passed.
QTX_SCRIPT_FILE(ini_read_sane_int)

QTX_SCRIPT(ini_read_sane_int) {
  V section = arg(0), key = arg(1), def = arg(2), allowed = arg(3);
  V v = round(ini_read_real(section, key, def));
  for (V i = 0; i < array_length(allowed); ++i)
    if (v == allowed[i]) return v;
  return def;
}
