#include "game/render/Render.h"

// Creates an instance at depth 0 and enters it at once into the update
// queue of every phase for which its priority is 0 or more, so that one
// made during a phase still runs in that phase.
QTX_SCRIPT_FILE(instance_create_guo)
QTX_SELF(ev_priority);
QTX_BUILTIN_VAR(id);
QTX_GLOBAL(update_queue);

QTX_SCRIPT(instance_create_guo) {
  V inst = instance_create_depth(arg(0), arg(1), 0, arg(2));
  QTX_WITH(inst) {
    for (int i = 0; i < 3; ++i) {
      if (ev_priority[i] >= 0) ds_priority_add(update_queue[i], id, ev_priority[i]);
    }
  }
  return inst;
}
