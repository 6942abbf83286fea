#include "game/rules/Rules.h"

// Reads a battle settings block from the buffer's position into the live
// settings and pulls them into range. A block that is cut short, of
// another format or length, whose checksum fails or that holds a field
// which is no whole number changes nothing and gives false; the position
// then stays (cut short) or passes the block. True when taken.
QTX_SCRIPT_FILE(battlesettings_read_from_buffer)
#define SETTING_GLOBAL(name) QTX_GLOBAL(name);
BATTLE_SETTINGS(SETTING_GLOBAL)
#undef SETTING_GLOBAL

QTX_SCRIPT(battlesettings_read_from_buffer) {
  const V b = arg(0);
  if (!buffer_exists(b)) return V(false);
  const V start = buffer_tell(b);
  if (buffer_get_size(b) - start < 200) return V(false);
  buffer_seek(b, 0, start + 200);
  if (buffer_peek(b, start + 168, 3) != 1 || buffer_peek(b, start + 170, 3) != 200) return V(false);
  if (buffer_peek(b, start + 172, 5) != buffer_crc32(b, start, 172)) return V(false);
  V fields = array();
  for (V k = 0; k < 42; ++k) {
    const V v = buffer_peek(b, start + 4 * k, 8);
    if (!(v - round(v) == 0)) return V(false);  // NaN and infinities included
    fields[k] = round(v);
  }
  V k = 0;
#define SETTING_READ(name) \
  name = fields[k];        \
  ++k;
  BATTLE_SETTINGS(SETTING_READ)
#undef SETTING_READ
  battlesettings_ensure_sanity();
  // The clock's other times within the match.
  battle_time_hurry = clamp(battle_time_hurry, 0, battle_time);
  battle_time_hurry_midway = clamp(battle_time_hurry_midway, 0, battle_time_hurry);
  battle_time_hurry_end = clamp(battle_time_hurry_end, 0, battle_time_hurry);
  battle_revenge_time_lock = clamp(battle_revenge_time_lock, 0, battle_time);
  battle_bomb_wrap_time_lock = clamp(battle_bomb_wrap_time_lock, 0, battle_time);
  return V(true);
}
