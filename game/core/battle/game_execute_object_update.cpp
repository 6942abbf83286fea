#include "game/core/Battle.h"
#include "game/core/Objects.h"

// One update phase: every member of the update queue whose priority for
// the phase is 0 or more runs its user event of that phase, lowest
// priority first. Members added to the queue during the drain (by
// instance_create_guo) run in it too; members gone by their turn are
// skipped.
QTX_SCRIPT_FILE(game_execute_object_update)
QTX_SELF(ev_priority);
QTX_SELF(dt);
QTX_BUILTIN_VAR(id);
QTX_GLOBAL(update_queue);
QTX_GLOBAL(timer_delta);

QTX_SCRIPT(game_execute_object_update) {
  V p = arg(0);
  V q = update_queue[p];
  ds_priority_clear(q);
  QTX_WITH(par_global_update_object) {
    if (ev_priority[p] >= 0) ds_priority_add(q, id, ev_priority[p]);
  }
  while (!ds_priority_empty(q)) {
    V member = ds_priority_delete_min(q);
    if (!instance_exists(member)) continue;
    QTX_WITH(member) {
      dt = timer_delta;
      event_user(p);
    }
  }
  return V();
}
