#include "game/core/Tiles.h"

QTX_GLOBAL(tile_map_danger);
QTX_GLOBAL(tile_map_danger_dir);
QTX_GLOBAL(tile_map_danger_object);
QTX_GLOBAL(tile_map_danger_update);
QTX_BUILTIN_VAR(id);
QTX_SELF(reduce_countdown);
QTX_SELF(reduce_countdown_timer);

void tile_mark_threat(const V& gx, const V& gy, const V& time, const V& dir, bool lite) {
  V current = tile_map_danger[gx][gy];
  if (lite)
    tile_map_danger[gx][gy] = current > 0 && tile_map_danger_object[gx][gy] != id ? min(current, time) : time;
  else
    tile_map_danger[gx][gy] = current <= 0 ? time : min(current, time);
  if (tile_map_danger[gx][gy] == time) {
    tile_map_danger_dir[gx][gy] = dir;
    tile_map_danger_update[gx][gy] = max(tile_map_danger_update[gx][gy], 6);
    tile_map_danger_object[gx][gy] = id;
  }
}

void tile_notify_bomb(const V& b, const V& c, int passes) {
  if (b == id) return;
  QTX_WITH(b) {
    if (reduce_countdown_timer <= 0 || c < reduce_countdown) {
      reduce_countdown = c;
      reduce_countdown_timer = passes;
    }
  }
}
