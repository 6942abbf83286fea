#include "game/core/Grid.h"

QTX_SCRIPT_FILE(damaging_points_exist)
QTX_SELF(coverup);

QTX_SCRIPT(damaging_points_exist) {
  for (int order = 0; order < kDamagingPointKinds; ++order) {
    QTX_WITH(damaging_point_kind(order)) {
      if (!coverup) return V(true);
    }
  }
  return V(false);
}
