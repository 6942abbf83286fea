#include "game/core/Battle.h"

// A spawn marker of an object at a pixel position for a slot of the
// layout; an array of player counts replaces the marker's own.
QTX_SCRIPT_FILE(create_bomber_spawn)
QTX_SELF(player);
QTX_SELF(appearances);

QTX_SCRIPT(create_bomber_spawn) {
  V inst = instance_create_depth(arg(1), arg(2), 0, arg(0));
  V result;
  QTX_WITH(inst) {
    player = arg(3);
    if (is_array(arg(4))) appearances = arg(4);
    result = inst;
  }
  return result;
}
