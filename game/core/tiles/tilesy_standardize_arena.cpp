#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_standardize_arena)
QTX_GLOBAL(game_map_w);
QTX_GLOBAL(game_map_h);
QTX_GLOBAL(active_map_w);
QTX_GLOBAL(active_map_h);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);
QTX_GLOBAL(zone_push_adapt);
QTX_GLOBAL(zone_push_x);
QTX_GLOBAL(zone_push_y);
QTX_GLOBAL(zone_push_z);
QTX_GLOBAL(zone_base_depth);
QTX_GLOBAL(zone_object);
QTX_GLOBAL(passage_dx);
QTX_GLOBAL(passage_dy);
QTX_GLOBAL(passage_dz);
QTX_GLOBAL(passage_wrap);
QTX_GLOBAL(tile_online_block);
QTX_GLOBAL(tile_online_block_object);
QTX_GLOBAL(tile_map_zone);
QTX_GLOBAL(tile_map_zone_object);
QTX_GLOBAL(tile_map_free);
QTX_GLOBAL(tile_map_kind1);
QTX_BUILTIN_VAR(room_width);
QTX_BUILTIN_VAR(room_height);
QTX_BUILTIN_VAR(image_xscale);
QTX_BUILTIN_VAR(image_yscale);
QTX_BUILTIN_VAR(sprite_index);
QTX_BUILTIN_VAR(id);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(zone);
QTX_SELF(active);
QTX_SELF(passage_tile);

namespace {

// Every tile of the active arena reset, with no online block and zone 0;
// free only 4 tiles or more from each edge.
void reset_tiles() {
  for (V i = 0; i < active_map_w; ++i) {
    for (V j = 0; j < active_map_h; ++j) {
      tile_online_block[i][j] = -1;
      tile_online_block_object[i][j] = -4;
      tile_map_zone[i][j] = 0;
      tile_map_zone_object[i][j] = -4;
      tilesy_reset(i, j);
      if (j <= 3 || j >= active_map_h - 4) tile_map_free[i][j] = 0;
      if (i <= 3 || i >= active_map_w - 4) tile_map_free[i][j] = 0;
    }
  }
}

// Passages 0 to 3 wrap through the bottom, right, top and left edges, and
// the arena's outer ring holds their tiles.
void wrap_ring() {
  V w = active_map_w * 16 - 33, h = active_map_h * 16 - 33;
  passage_dy[0] = -h;
  passage_dy[2] = h;
  passage_dx[1] = -w;
  passage_dx[3] = w;
  for (int p = 0; p < 4; ++p) passage_wrap[p] = 1;
  for (V i = 0; i < active_map_w; ++i) {
    tilesy_set_layer1_ex(i, 0, TILE_WRAP, 2, -1, -1);
    tilesy_set_layer1_ex(i, active_map_h - 1, TILE_WRAP, 0, -1, -1);
  }
  for (V j = 0; j < active_map_h; ++j) {
    tilesy_set_layer1_ex(0, j, TILE_WRAP, 3, -1, -1);
    tilesy_set_layer1_ex(active_map_w - 1, j, TILE_WRAP, 1, -1, -1);
  }
}

// The zones of the tiles under the moving platforms and their markers.
void platform_zones() {
  QTX_WITH(obj_md_moving_platform) {
    for (V i = gx; i < gx + round(image_xscale * 4); ++i)
      for (V j = gy; j < gy + round(image_yscale * 4); ++j) tile_map_zone[i][j] = zone;
  }
  QTX_WITH(obj_moving_platform) {
    for (V i = gx; i < gx + round(sprite_get_width(sprite_index) / 16 * image_xscale); ++i) {
      for (V j = gy; j < gy + round(sprite_get_height(sprite_index) / 16 * image_yscale); ++j) {
        tile_map_zone[i][j] = zone;
        tile_map_zone_object[i][j] = id;
      }
    }
    zone_object[zone] = id;
  }
}

}  // namespace

QTX_SCRIPT(tilesy_standardize_arena) {
  active_map_w = min(round(room_width / 16), game_map_w);
  active_map_h = min(round(room_height / 16), game_map_h);
  active_map_w_minus_1 = active_map_w - 1;
  active_map_h_minus_1 = active_map_h - 1;
  zone_push_adapt = 1;
  for (int i = 0; i < 32; ++i) {
    zone_push_x[i] = 0;
    zone_push_y[i] = 0;
    zone_push_z[i] = 0;
    zone_base_depth[i] = 0;
    zone_object[i] = -4;
  }
  for (int i = 0; i < 32; ++i) {
    passage_dx[i] = 0;
    passage_dy[i] = 0;
    passage_dz[i] = 0;
  }
  reset_tiles();
  wrap_ring();
  platform_zones();
  QTX_WITH(obj_debug_passage_checker) {
    active = 1;
    ds_list_clear(passage_tile);
    for (V i = 0; i < active_map_w; ++i)
      for (V j = 0; j < active_map_h; ++j)
        if (tile_map_kind1[i][j] == V(TILE_WRAP)) ds_list_add(passage_tile, array(i, j));
  }
  return V();
}
