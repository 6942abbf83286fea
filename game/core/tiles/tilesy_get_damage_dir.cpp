#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_damage_dir)
QTX_GLOBAL(tile_map_kind2);
QTX_GLOBAL(tile_map_object2);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(dir);

// Where the damage on a tile came from: a lighting orb on it, else the
// explosion registered on it, else the fallback.
QTX_SCRIPT(tilesy_get_damage_dir) {
  V gx = grid_gx(arg(0)), gy = grid_gy(arg(1));
  V orb = collision_point(gx * 16 + 7.5, gy * 16 + 7.5, obj_lighting_orb, false, true);
  if (instance_exists(orb)) return dot(orb, dir);
  if (tile_map_kind2[gx][gy] == V(TILE_EXPLOSION)) {
    V e = tile_map_object2[gx][gy];
    V found;
    QTX_WITH(e) {
      if (object_index == obj_explosion && dir >= 0) found = dir % 4;
    }
    if (!found.IsUndefined()) return found;
  }
  return arg(2);
}
