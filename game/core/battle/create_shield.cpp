#include "game/core/Battle.h"
#include "game/core/Objects.h"

// The shield object on a tile, facing a direction.
QTX_SCRIPT_FILE(create_shield)
QTX_SELF(dir);

QTX_SCRIPT(create_shield) {
  V d = arg(2);
  V inst = instance_create_depth(arg(0) * 16, arg(1) * 16, 0, obj_shield);
  QTX_WITH(inst) dir = d;
  return inst;
}
