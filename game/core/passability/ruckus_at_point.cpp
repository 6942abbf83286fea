#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(ruckus_at_point)
QTX_GLOBAL(col_list);
QTX_GLOBAL(healthbar_mode);
QTX_GLOBAL(player_explosion_stun);
QTX_GLOBAL(tile_map_object2);
QTX_SELF(kicked);
QTX_SELF(countdown);

// Hits the bombers and NPCs at a pixel point, breaks the soft block under
// it and cuts the fuse of its bomb. Either ([x, y], dmg) or (x, y), the
// latter always with dmg 1024.
QTX_SCRIPT(ruckus_at_point) {
  const V healthbars = healthbar_mode, stun = player_explosion_stun;
  V x, y, dmg;
  if (is_array(arg(0))) {
    x = arg(0)[0];
    y = arg(0)[1];
    dmg = arg(1);
  } else {
    x = arg(0);
    y = arg(1);
    dmg = 1024;
  }
  V tx = tilesy_gx(floor(x / 16)), ty = tilesy_gy(floor(y / 16));

  ds_list_clear(col_list);
  collision_point_list(x, y, obj_bomber, false, true, col_list, false);
  V found = col_list_take();
  for (V i = 0; i < array_length(found); ++i) hazard_hit_bomber(found[i], dmg, healthbars, stun, false);
  ds_list_clear(col_list);
  collision_point_list(x, y, obj_npc, false, true, col_list, false);
  found = col_list_take();
  for (V i = 0; i < array_length(found); ++i) hazard_hit_npc(found[i]);
  ds_list_clear(col_list);

  if (is_soft_on_spot(tx, ty)) tilesy_soft_blow_up(tx, ty, 24, V());
  if (is_bomb_on_spot(tx, ty)) {
    V bomb = tile_map_object2[tx][ty];
    if (instance_exists(bomb)) {
      QTX_WITH(bomb) {
        kicked = -1;
        countdown = min(countdown, 2);
      }
    }
  }
  return V();
}
