#include "game/core/Battle.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

// An item flung into the air, with no one-of-a-kind rule and no tile
// bookkeeping (items dropped from above).
QTX_SCRIPT_FILE(create_thrown_item_no_safety)
QTX_SELF(item);
QTX_SELF(item_frame);
QTX_SELF(hard_item);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);

QTX_SCRIPT(create_thrown_item_no_safety) {
  V kind = arg(2), vx = arg(3), vy = arg(4), vz = arg(5);
  V inst = instance_create_depth(arg(0), arg(1), 0, obj_item);
  QTX_WITH(inst) {
    item = kind;
    item_frame = kind;
    hard_item = 0;
    midair_launch_1tilehop_arc(0);
    state = 2;
    timer = 0;
    xs = vx;
    ys = vy;
    if (vz > 9900) z = 9999;
    zs = vz;
    event_user(12);
  }
  return inst;
}
