#include "game/core/Battle.h"
#include "game/core/Passability.h"

QTX_GLOBAL(db_item_singleton);

bool item_one_of_a_kind_refused(const V& kind) {
  if (!ds_map_exists(db_item_singleton, kind)) return false;
  return does_anybody_have_item(kind, -2, -1) || is_item_on_stage(kind);
}
