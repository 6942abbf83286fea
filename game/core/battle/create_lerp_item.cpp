#include "game/core/Battle.h"
#include "game/core/Movement.h"
#include "game/core/Objects.h"

// An item that jumps along a straight line from one point to another.
QTX_SCRIPT_FILE(create_lerp_item)
QTX_SELF(item);
QTX_SELF(item_frame);
QTX_SELF(hard_item);
QTX_SELF(state);
QTX_SELF(timer);
QTX_SELF(time);
QTX_SELF(x1);
QTX_SELF(y1);
QTX_SELF(z1);
QTX_SELF(x2);
QTX_SELF(y2);
QTX_SELF(z2);
QTX_SELF(jump_z);
QTX_SELF(leave_trail);
QTX_BUILTIN_VAR(x);
QTX_BUILTIN_VAR(y);
QTX_GLOBAL(item_proof);

QTX_SCRIPT(create_lerp_item) {
  V sx = arg(0), sy = arg(1), sz = arg(2), ex = arg(3), ey = arg(4), jz = arg(5), length = arg(6), kind = arg(7);
  V hard = arg(8);
  if (hard.IsUndefined()) hard = -1;
  V proof = item_proof;
  if (item_one_of_a_kind_refused(kind)) return V(-4);
  V inst = instance_create_depth(0, 0, 0, obj_item);
  QTX_WITH(inst) {
    item = kind;
    item_frame = kind;
    hard_item = hard;
    if (hard < 0) hard_item = proof == 2 || (proof == 1 && kind == 13) ? 1 : 0;
    midair_launch_1tilehop_arc(0);
    state = 6;
    timer = 0;
    time = length;
    x = sx;
    y = sy;
    x1 = sx;
    y1 = sy;
    z1 = sz;
    x2 = ex;
    y2 = ey;
    z2 = 0;
    jump_z = jz;
    event_user(12);
    leave_trail = 0;
  }
  return inst;
}
