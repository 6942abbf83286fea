#include "game/core/Grid.h"
#include "game/core/Objects.h"

QTX_GLOBAL(col_list);
QTX_SELF(coverup);
QTX_SELF(player);
QTX_SELF(score_chain);

V damaging_point_kind(int order) {
  static const int kinds[kDamagingPointKinds] = {obj_explosion, obj_lighting_orb, obj_god_light};
  return kinds[order];
}

V damaging_point_owner(const V& x1, const V& y1, const V& x2, const V& y2, bool rectangle) {
  ds_list_clear(col_list);
  for (int order = 0; order < kDamagingPointKinds; ++order) {
    V kind = damaging_point_kind(order);
    V found = rectangle ? collision_rectangle_list(x1, y1, x2, y2, kind, false, true, col_list, false)
                        : collision_point_list(x1, y1, kind, false, true, col_list, false);
    if (!(found > 0)) continue;
    for (V i = 0; i < ds_list_size(col_list); ++i) {
      V inst = ds_list_find_value(col_list, i);
      if (dot(inst, coverup)) continue;
      // A flame's code packs its chain above the 32 players.
      V owner = order == 0 ? dot(inst, player) + 32 * V(dot(inst, score_chain)) : V(dot(inst, player));
      ds_list_clear(col_list);
      return owner;
    }
    ds_list_clear(col_list);
  }
  return V(-2);
}
