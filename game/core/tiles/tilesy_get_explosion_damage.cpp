#include "game/core/Objects.h"
#include "game/core/Tiles.h"

QTX_SCRIPT_FILE(tilesy_get_explosion_damage)
QTX_GLOBAL(col_list);
QTX_BUILTIN_VAR(object_index);
QTX_SELF(coverup);
QTX_SELF(coverup_visible);
QTX_SELF(damage_multiplier);

// Three quarters of the largest multiplier among the explosions over the
// tile's centre that the asker can be hit by.
QTX_SCRIPT(tilesy_get_explosion_damage) {
  const V& gx = arg(0);
  const V& gy = arg(1);
  V damage = 0.0;
  const bool bomber = object_index == obj_bomber;
  ds_list_clear(col_list);
  if (collision_point_list(gx * 16 + 8, gy * 16 + 8, obj_explosion, false, true, col_list, false) > 0) {
    V n = ds_list_size(col_list);
    for (V i = 0; i < n; ++i) {
      V e = ds_list_find_value(col_list, i);
      if (bomber && !dot(e, coverup_visible)) continue;
      if (!bomber && dot(e, coverup)) continue;
      damage = max(dot(e, damage_multiplier), damage);
    }
  }
  ds_list_clear(col_list);
  return 0.75 * damage;
}
