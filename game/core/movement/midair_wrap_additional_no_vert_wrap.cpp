#include "game/core/Movement.h"
#include "game/core/Objects.h"

QTX_SCRIPT_FILE(midair_wrap_additional_no_vert_wrap)
QTX_BUILTIN_VAR(object_index);
QTX_SELF(xs);
QTX_SELF(ys);
QTX_SELF(midair_wrapped);

// A stage's wrap hook: an object other than a bomber that leaves the stage
// more vertically than horizontally is removed instead of wrapping.
QTX_SCRIPT(midair_wrap_additional_no_vert_wrap) {
  QTX_WITH(arg(0)) {
    if (abs(ys) > abs(xs) && object_index != obj_bomber && object_index != obj_remote_bomber) midair_wrapped = true;
  }
  return V();
}
