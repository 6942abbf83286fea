#include "game/core/Grid.h"
#include "game/core/Objects.h"
#include "game/core/Passability.h"

QTX_SCRIPT_FILE(accessible_bomber)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(can_wall_pass);
QTX_SELF(can_bomb_pass);

QTX_SCRIPT(accessible_bomber) {
  V tx = grid_gx(arg(0)), ty = grid_gy(arg(1));
  // Any other caller borrows the rule without powers; the flags stay set.
  if (object_index != obj_bomber && object_index != obj_remote_bomber && object_index != obj_zizir_navy_illusion) {
    can_wall_pass = 0;
    can_bomb_pass = 0;
  }
  return bomber_passage(tx, ty, false);
}
