#include "game/core/Buffer.h"
#include "game/rules/Rules.h"
#include "game/stage/Stage.h"

// The stage settings block, 454 bytes from the buffer's position: the
// stage (32-byte text), the room's place in the stage room list (s32), 128
// item counts (u8), 128 reserved bytes, the least and most mount eggs (u8
// each), 32 mount weights (s8), four music names (32-byte texts). The
// reserved bytes begin with the block's format (u16 1), its length (u16
// 454) and two CRC-32s (u32, as buffer_crc32 gives them): of bytes 0..167
// and of bytes 292..453; the rest are zero.
QTX_SCRIPT_FILE(bstagesettings_write_to_buffer)
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(item_zizir_in_egg);
QTX_GLOBAL(map_music);

QTX_SCRIPT(bstagesettings_write_to_buffer) {
  const V b = arg(0);
  const V start = buffer_tell(b);
  buffer_write_string(b, 32, battle_stage);
  buffer_write(b, 6, stage_room_to_number(battle_room));
  for (V i = 0; i < 128; ++i) buffer_write(b, 1, item_spawn_setting[i]);
  buffer_write(b, 3, 1);
  buffer_write(b, 3, 454);
  for (V i = 0; i < 124; ++i) buffer_write(b, 1, 0);
  buffer_write(b, 1, item_zizir_min);
  buffer_write(b, 1, item_zizir_max);
  for (V i = 0; i < 32; ++i) buffer_write(b, 2, item_zizir_in_egg[i]);
  for (V k = 0; k < 4; ++k) buffer_write_string(b, 32, map_music[k]);
  buffer_poke(b, start + 168, 5, buffer_crc32(b, start, 168));
  buffer_poke(b, start + 172, 5, buffer_crc32(b, start + 292, 162));
  return V();
}
