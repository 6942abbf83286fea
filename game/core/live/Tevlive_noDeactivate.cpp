#include "game/core/Live.h"
#include "game/core/Objects.h"

// Each hook deactivates like its builtin, then activates obj_tevlive again.
QTX_SCRIPT_FILE(Tevlive_noDeactivate)

QTX_SCRIPT(instance_deactivate_all_hook) {
  instance_deactivate_all(arg(0));
  instance_activate_object(obj_tevlive);
  return V();
}

QTX_SCRIPT(instance_deactivate_layer_hook) {
  instance_deactivate_layer(arg(0));
  instance_activate_object(obj_tevlive);
  return V();
}

QTX_SCRIPT(instance_deactivate_object_hook) {
  instance_deactivate_object(arg(0));
  instance_activate_object(obj_tevlive);
  return V();
}

QTX_SCRIPT(instance_deactivate_region_hook) {
  instance_deactivate_region(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
  instance_activate_object(obj_tevlive);
  return V();
}
