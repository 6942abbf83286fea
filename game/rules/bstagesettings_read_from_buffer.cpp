#include "game/core/Buffer.h"
#include "game/rules/Rules.h"
#include "game/stage/Stage.h"

// Reads a stage settings block from the buffer's position. The room's own
// stage configuration comes first, then the block's item, mount and music
// settings over it. A block that is cut short, of another format or
// length, or whose checksums fail changes nothing and gives false; the
// position then stays (cut short) or passes the block. What the block
// says is held to what this program knows: a stage it does not know
// becomes "random", item counts and egg numbers 0 to 99 with the least
// no more than the most, music it does not have "battle_random".
QTX_SCRIPT_FILE(bstagesettings_read_from_buffer)
QTX_GLOBAL(battle_stage);
QTX_GLOBAL(battle_room);
QTX_GLOBAL(item_spawn_setting);
QTX_GLOBAL(item_zizir_min);
QTX_GLOBAL(item_zizir_max);
QTX_GLOBAL(item_zizir_in_egg);
QTX_GLOBAL(map_music);
QTX_GLOBAL(db_standard_stage);
QTX_GLOBAL(db_wide_stage);
QTX_GLOBAL(db_music_battle);

namespace {

bool known_stage(const V& stage) {
  if (stage == "" || stage == "random") return true;
  if (db_standard_stage.Exists() && ds_map_exists(db_standard_stage, stage)) return true;
  return db_wide_stage.Exists() && static_cast<bool>(ds_map_exists(db_wide_stage, stage));
}

bool known_music(const V& name) {
  return db_music_battle.Exists() && ds_list_find_index(db_music_battle, name) >= 0;
}

}  // namespace

QTX_SCRIPT(bstagesettings_read_from_buffer) {
  const V b = arg(0);
  if (!buffer_exists(b)) return V(false);
  const V start = buffer_tell(b);
  if (buffer_get_size(b) - start < 454) return V(false);
  buffer_seek(b, 0, start + 454);
  if (buffer_peek(b, start + 164, 3) != 1 || buffer_peek(b, start + 166, 3) != 454) return V(false);
  if (buffer_peek(b, start + 168, 5) != buffer_crc32(b, start, 168)) return V(false);
  if (buffer_peek(b, start + 172, 5) != buffer_crc32(b, start + 292, 162)) return V(false);

  buffer_seek(b, 0, start);
  const V stage = buffer_read_string(b, 32);
  const V number = buffer_read(b, 6);
  V items = array();
  for (V i = 0; i < 256; ++i) {
    const V v = buffer_read(b, 1);
    if (i < 128) items[i] = clamp(v, 0, 99);
  }
  const V least_read = buffer_read(b, 1);
  const V most = clamp(buffer_read(b, 1), 0, 99);
  const V least = min(clamp(least_read, 0, 99), most);
  V eggs = array();
  for (V i = 0; i < 32; ++i) eggs[i] = buffer_read(b, 2);
  V music = array();
  for (V k = 0; k < 4; ++k) music[k] = buffer_read_string(b, 32);
  buffer_seek(b, 0, start + 454);

  battle_stage = known_stage(stage) ? stage : V("random");
  battle_room = number_to_stage_room(number);
  if (room_exists(battle_room)) map_config(room_get_name(battle_room), 1, 0);
  for (V i = 0; i < 128; ++i) item_spawn_setting[i] = items[i];
  item_zizir_min = least;
  item_zizir_max = most;
  for (V i = 0; i < 32; ++i) item_zizir_in_egg[i] = eggs[i];
  for (V k = 0; k < 4; ++k) map_music[k] = music[k];
  const V n = array_length(map_music);
  for (V i = 0; i < n; ++i) {
    const V name = map_music[i];
    if (string_count(" ", name) != string_length(name) && !known_music(name)) map_music[i] = "battle_random";
  }
  return V(true);
}
