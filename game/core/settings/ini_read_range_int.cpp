#include "game/core/Settings.h"

QTX_SCRIPT_FILE(ini_read_range_int)

QTX_SCRIPT(ini_read_range_int) {
  V section = arg(0), key = arg(1), def = arg(2), low = arg(3), high = arg(4);
  V v = round(ini_read_real(section, key, def));
  return clamp(v, low, high);
}
