#include "game/core/Battle.h"
#include "game/core/Objects.h"

// A fade to black that ends in a room change; a running fade is kept.
QTX_SCRIPT_FILE(fade_out_to_room)
QTX_SELF(target_room);
QTX_SELF(time);

QTX_SCRIPT(fade_out_to_room) {
  if (instance_exists(obj_fade_out)) return V();
  V fade = instance_create_depth(0, 0, 0, obj_fade_out);
  V target = arg(0), length = arg(1);
  QTX_WITH(fade) {
    target_room = target;
    time = length;
  }
  return fade;
}
