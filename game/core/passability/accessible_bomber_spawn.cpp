#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber_spawn)
QTX_GLOBAL(tile_map_kind0);
QTX_GLOBAL(tile_map_kind1);
QTX_GLOBAL(tile_map_kind2);

// A tile a bomber may start a round on; a soft block there counts as
// free (the spawn clears it). The caller passes tiles of the grid.
QTX_SCRIPT(accessible_bomber_spawn) {
  const V &tx = arg(0), &ty = arg(1);
  V px = tx * 16 + 4, py = ty * 16 + 4;
  auto covered = [&](int object) { return static_cast<bool>(collision_point(px, py, object, false, true)); };
  if (covered(obj_no_random_shuffle_here)) return V(false);
  if (is_soft_on_spot(tx, ty)) return V(true);
  if (!accessible_bomber(tx, ty)) return V(false);
  V k0 = tile_map_kind0[tx][ty];
  if (k0 != 0 && k0 != 275) return V(false);
  V k1 = tile_map_kind1[tx][ty];
  if (k1 == 7 || k1 == 33 || k1 == 10) return V(false);
  if (tile_map_kind2[tx][ty] != 0) return V(false);
  if (k1 == 32 || k1 == 8 || k1 == 20 || k1 == 10) return V(false);
  if (covered(obj_md_no_spawn) || covered(obj_pittrig_pit) || covered(obj_vent)) return V(false);
  return V(!covered(obj_signal_floor));
}
