#include "game/core/Battle.h"
#include "game/core/Objects.h"
#include "game/core/Tiles.h"

// An item lying on a tile, recorded in the tile's object layer; nothing
// when the item is one of a kind and already exists.
QTX_SCRIPT_FILE(create_item)
QTX_SELF(item);
QTX_SELF(item_frame);
QTX_BUILTIN_VAR(id);

QTX_SCRIPT(create_item) {
  V gx = arg(0), gy = arg(1), kind = arg(2);
  if (item_one_of_a_kind_refused(kind)) return V(-4);
  V inst = instance_create_depth(gx * 16, gy * 16, 0, obj_item);
  QTX_WITH(inst) {
    item = kind;
    item_frame = kind;
    set_item_default_burnability(id);
    tilesy_set_layer2_ex(gx, gy, 514, kind, 0, id);
    event_user(12);
  }
  return inst;
}
