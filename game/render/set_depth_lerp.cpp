#include "game/render/Render.h"

// A depth between a former one and the one set_depth gives at a target
// position; not rounded.
QTX_SCRIPT_FILE(set_depth_lerp)
QTX_SELF(__depth);
QTX_BUILTIN_VAR(depth);

QTX_SCRIPT(set_depth_lerp) {
  V from = arg(0);
  V t = set_depth(arg(1), arg(2), arg(3));
  V d = lerp(from, t, arg(4));
  depth = d;
  __depth = d;
  return __depth;
}
