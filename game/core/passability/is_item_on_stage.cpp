#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(is_item_on_stage)
QTX_SELF(item);

QTX_SCRIPT(is_item_on_stage) {
  const V kind = arg(0);
  QTX_WITH(obj_item) {
    if (item == kind) return V(true);
  }
  return V(false);
}
