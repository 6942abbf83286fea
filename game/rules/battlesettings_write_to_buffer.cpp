#include "game/rules/Rules.h"

// The battle settings block, 200 bytes from the buffer's position: the 42
// settings as little-endian 32-bit floats, each a whole number (which a
// float holds exactly, so what arrives is what was sent); then the block's
// format (u16 1), its length (u16 200) and the CRC-32 of the 172 bytes
// before it (u32, as buffer_crc32 gives it); 24 zero bytes.
QTX_SCRIPT_FILE(battlesettings_write_to_buffer)
#define SETTING_GLOBAL(name) QTX_GLOBAL(name);
BATTLE_SETTINGS(SETTING_GLOBAL)
#undef SETTING_GLOBAL

QTX_SCRIPT(battlesettings_write_to_buffer) {
  const V b = arg(0);
  const V start = buffer_tell(b);
#define SETTING_WRITE(name) buffer_write(b, 8, round(V(name)));
  BATTLE_SETTINGS(SETTING_WRITE)
#undef SETTING_WRITE
  buffer_write(b, 3, 1);
  buffer_write(b, 3, 200);
  buffer_write(b, 5, buffer_crc32(b, start, 172));
  for (int i = 0; i < 6; ++i) buffer_write(b, 5, 0);
  return V();
}
