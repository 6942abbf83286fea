#include "game/core/Objects.h"
#include "game/render/Render.h"

// A strong shake: the shake object moves the view by itself.
QTX_SCRIPT_FILE(major_screen_shake)

QTX_SCRIPT(major_screen_shake) {
  instance_create_depth(0, 0, 0, obj_major_screenshake);
  return V();
}
