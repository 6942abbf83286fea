#include "game/bomber/Bomber.h"
#include "game/core/Assets.h"
#include "game/core/Gamevar.h"
#include "game/core/Tiles.h"

QTX_GLOBAL(legal_bmspr);
QTX_GLOBAL(bomb_burst_sprite_map);
QTX_GLOBAL(bomb_explosion_particle_sprite_map);
QTX_GLOBAL(bomb_fuse_map);
QTX_GLOBAL(bomb_big_sprite);
QTX_GLOBAL(bomb_fuse_effect);
QTX_GLOBAL(bomb_nonblocking_state);
QTX_SCRIPT_INDEX(bomb_state_bottled);
QTX_SCRIPT_INDEX(bomb_state_kickstop);

namespace {
// Bomb sprite -> the sprite of its burst, of its explosion particles, and
// its fuse sparks [x offset, y offset, spark sprite, interval factor].
void burst(int32_t bomb, int32_t sprite) {
  ds_map_add(bomb_burst_sprite_map, sprite_asset(bomb), sprite_asset(sprite));
}
void particle(int32_t bomb, int32_t sprite) {
  ds_map_add(bomb_explosion_particle_sprite_map, sprite_asset(bomb), sprite_asset(sprite));
}
void fuse(int32_t bomb, int x, int y, int32_t spark, int interval) {
  ds_map_add(bomb_fuse_map, sprite_asset(bomb), array(x, y, sprite_asset(spark), interval));
}
}  // namespace

// Bombs find their effects by their sprite; then the tile cache actions
// and the bomber end-state map.
void define_bomb_tables() {
  // Bomber animation numbers that a remote player may report.
  legal_bmspr = ds_map_create();
  ds_map_set(legal_bmspr, 1, true);
  for (V n = 1; n <= 67; ++n) ds_map_set(legal_bmspr, n, true);

  bomb_burst_sprite_map = ds_map_create();
  burst(2811, 1320);
  burst(1357, 1322);
  burst(2813, 1320);
  burst(1358, 1322);
  burst(2818, 1320);
  burst(1361, 1322);
  burst(2827, 1322);
  burst(1371, 1316);
  burst(2795, 1317);
  burst(1325, 1317);
  burst(2825, 1322);
  burst(1369, 1316);
  burst(2824, 1322);
  burst(1368, 1316);
  burst(1346, 1318);
  burst(2802, 1322);
  burst(2794, 1318);
  burst(1315, 1316);
  burst(2816, 1316);
  burst(1360, 1316);
  burst(2799, 1317);
  burst(1328, 1322);
  burst(2830, 1322);
  burst(1376, 1322);
  burst(2805, 1322);
  burst(1354, 1322);
  burst(2804, 1319);
  burst(1353, 1319);
  burst(2784, 1317);
  burst(1313, 1317);
  burst(2796, 1322);
  burst(1327, 1322);
  burst(2793, 1319);
  burst(2785, 1319);
  burst(2786, 1319);
  burst(2787, 1319);
  burst(2788, 1319);
  burst(2789, 1319);
  burst(2790, 1319);
  burst(2791, 1319);
  burst(2792, 1319);
  burst(1314, 1319);
  burst(2806, 1318);
  burst(2808, 1318);
  burst(2809, 1318);
  burst(2807, 1318);
  burst(2828, 1318);
  burst(1372, 1318);
  burst(2803, 1318);
  burst(2826, 1321);
  burst(1370, 1321);

  bomb_explosion_particle_sprite_map = ds_map_create();
  particle(2811, 2871);
  particle(1357, 2871);
  particle(2813, 2870);
  particle(1358, 2870);
  particle(2818, 2871);
  particle(1361, 2871);
  particle(2827, 2871);
  particle(1371, 2871);
  particle(2795, 2873);
  particle(1325, 2873);
  particle(2825, 2871);
  particle(1369, 2871);
  particle(2824, 2871);
  particle(1368, 2871);
  particle(1346, 2871);
  particle(2802, 2871);
  particle(2794, 2871);
  particle(1315, 2871);
  particle(2816, 2871);
  particle(1360, 2871);
  particle(2799, 2870);
  particle(1328, 2870);
  particle(2830, 2871);
  particle(1376, 2871);
  particle(2805, 2871);
  particle(1354, 2871);
  particle(2804, 2873);
  particle(1353, 2873);
  particle(2784, 2871);
  particle(1313, 2871);
  particle(2796, 2871);
  particle(1327, 2871);
  particle(2793, 2871);
  particle(2785, 2871);
  particle(2786, 2871);
  particle(2787, 2871);
  particle(2788, 2871);
  particle(2789, 2871);
  particle(2790, 2871);
  particle(2791, 2871);
  particle(2792, 2871);
  particle(1314, 2871);
  particle(2806, 2871);
  particle(2808, 2871);
  particle(2809, 2871);
  particle(2807, 2871);
  particle(2828, 2873);
  particle(1372, 2873);
  particle(2803, 2873);
  particle(2826, 2871);
  particle(1370, 2871);

  bomb_fuse_map = ds_map_create();
  fuse(2811, 6, 2, 1329, 1);
  fuse(1357, 6, 2, 1329, 1);
  fuse(2818, 6, 2, 1329, 1);
  fuse(1361, 6, 2, 1329, 1);
  fuse(1371, 0, 0, 1329, 1);
  fuse(2795, 6, 2, 1329, 1);
  fuse(1325, 6, 2, 1329, 1);
  fuse(2816, 6, 2, 1330, 1);
  fuse(1360, 6, 2, 1330, 1);
  fuse(2799, 8, 0, 1329, 2);
  fuse(2784, 6, 2, 1329, 1);
  fuse(1313, 6, 2, 1329, 1);
  fuse(2796, 6, 2, 1329, 1);
  fuse(1327, 6, 2, 1329, 1);
  fuse(2828, 6, 2, 1329, 1);
  fuse(1372, 6, 2, 1329, 1);
  fuse(2826, 6, 2, 1329, 1);
  fuse(1370, 6, 2, 1329, 1);
  fuse(2815, 8, -4, 1330, 1);
  fuse(1359, 16, -7, 1330, 1);

  bomb_big_sprite = ds_map_create();
  ds_map_set(bomb_big_sprite, sprite_asset(2799), 1);
  ds_map_set(bomb_big_sprite, sprite_asset(1359), 1);
  ds_map_set(bomb_big_sprite, sprite_asset(2350), 1);
  ds_map_set(bomb_big_sprite, sprite_asset(2815), 1);

  // [fuse sprite, x, y], or [-1, overlay, overlay].
  bomb_fuse_effect = ds_map_create();
  ds_map_set(bomb_fuse_effect, sprite_asset(2799), array(sprite_asset(2797), 16, -1));
  ds_map_set(bomb_fuse_effect, sprite_asset(2815), array(sprite_asset(2814), 17, -4));
  ds_map_set(bomb_fuse_effect, sprite_asset(2820), array(-1, sprite_asset(1363), sprite_asset(1364)));
  ds_map_set(bomb_fuse_effect, sprite_asset(1365), array(-1, sprite_asset(1363), sprite_asset(1364)));
  ds_map_set(bomb_fuse_effect, sprite_asset(2355), array(-1, sprite_asset(2354), sprite_asset(2354)));

  bomb_nonblocking_state = ds_map_create();
  ds_map_add(bomb_nonblocking_state, bomb_state_bottled_index, 1);
  ds_map_add(bomb_nonblocking_state, bomb_state_kickstop_index, 1);

  tile_cache_define();
  bmbr_end_state_map_define();
}
