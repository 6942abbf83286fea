#include "game/core/Battle.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

// An item flung into the air with given speeds; nothing when the item is
// one of a kind and already exists.
QTX_SCRIPT_FILE(create_thrown_item)
QTX_SELF(item);
QTX_SELF(item_frame);
QTX_SELF(hard_item);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(gx);
QTX_SELF(gy);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(zs);
QTX_SELF(z);
QTX_SELF(leave_trail);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(active_map_w_minus_1);
QTX_GLOBAL(active_map_h_minus_1);

QTX_SCRIPT(create_thrown_item) {
  V sx = arg(0), sy = arg(1), kind = arg(2), vx = arg(3), vy = arg(4), vz = arg(5);
  if (item_one_of_a_kind_refused(kind)) return V(-4);
  V inst = instance_create_depth(0, 0, 0, obj_item);
  QTX_WITH(inst) {
    gx = clamp(round(sx / 16), 0, active_map_w_minus_1);
    gy = clamp(round(sy / 16), 0, active_map_h_minus_1);
    item = kind;
    item_frame = kind;
    hard_item = 0;
    midair_launch_1tilehop_arc(0);
    state = 2;
    timer = 0;
    x = sx;
    y = sy;
    xs = vx;
    ys = vy;
    if (vz > 9900) z = 9999;
    zs = vz;
    event_user(12);
    if (zs > 3) leave_trail = 0;
  }
  return inst;
}
